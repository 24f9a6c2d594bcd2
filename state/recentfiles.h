#pragma once

#include <QString>
#include <vector>

class QSettings;

// The files last opened, newest first, each with the side it was opened on; a file opened again
// moves to the top and keeps the side of its last opening.
struct TRecentFile {
    QString path;
    bool poiSide = false;
    bool operator==(const TRecentFile&) const = default;
};

class TRecentFiles {
public:
    static constexpr int kMaxFiles = 10;

    void Add(const QString& path, bool poiSide);
    const std::vector<TRecentFile>& Files() const { return files_; }

    // Kept under "recentFiles" in the settings.
    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

private:
    std::vector<TRecentFile> files_;
};

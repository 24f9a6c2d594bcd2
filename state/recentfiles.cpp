/*
 * Keeps a capped, newest-first list of opened paths and mirrors it to a QSettings array; Load()
 * replaces the list and Save() rewrites the array.
 */
#include "recentfiles.h"

#include <QSettings>
#include <algorithm>

void TRecentFiles::Add(const QString& path, bool poiSide) {
    // Paths are compared as exact strings, so another spelling counts as another file.
    std::erase_if(files_, [&path](const TRecentFile& f) { return f.path == path; });
    files_.insert(files_.begin(), {path, poiSide});
    if (files_.size() > size_t(kMaxFiles))
        files_.resize(size_t(kMaxFiles));
}

void TRecentFiles::Load(QSettings& settings) {
    files_.clear();
    const int count = settings.beginReadArray(QStringLiteral("recentFiles"));
    // The cap counts entries kept, so empty paths use up no place.
    for (int i = 0; i < count && files_.size() < size_t(kMaxFiles); ++i) {
        settings.setArrayIndex(i);
        const QString path = settings.value(QStringLiteral("path")).toString();
        if (!path.isEmpty())
            files_.push_back({path, settings.value(QStringLiteral("poiSide")).toBool()});
    }
    settings.endArray();
}

void TRecentFiles::Save(QSettings& settings) const {
    // Clears leftovers of a longer array saved earlier.
    settings.remove(QStringLiteral("recentFiles"));
    settings.beginWriteArray(QStringLiteral("recentFiles"), int(files_.size()));
    for (size_t i = 0; i < files_.size(); ++i) {
        settings.setArrayIndex(int(i));
        settings.setValue(QStringLiteral("path"), files_[i].path);
        settings.setValue(QStringLiteral("poiSide"), files_[i].poiSide);
    }
    settings.endArray();
}

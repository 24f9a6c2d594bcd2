#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The files a side's list was read from, when it was read from several at once: every file chosen,
// in order, and for the records read from them, which file each came from. A record's file is
// found from the index where its file's records start, so a list of a million records costs one
// entry per file, not a string per record.
class TSourceFiles {
public:
    // Every file chosen, also those that could not be read.
    const QStringList& Files() const { return files_; }
    bool Several() const { return files_.size() > 1; }

    // Starts again with these files chosen and no record read yet.
    void Start(const QStringList& files);
    // The `count` records from `first` on came from file `file` of Files(). Ranges are added in
    // record order, each starting where the last ended.
    void AddRange(int first, int count, int file);
    // The file record `record` was read from, or empty for a record that came from no file (copied
    // or added after the reading).
    QString FileOf(int record) const;
    // The records were renumbered: `newIndex` gives, for every record before, its new index, or
    // -1 where it went. Ranges left without records go.
    void Renumber(const std::vector<int>& newIndex);

    bool operator==(const TSourceFiles&) const = default;

private:
    struct Range {
        int first;
        int file; // into files_
        bool operator==(const Range&) const = default;
    };
    QStringList files_;
    std::vector<Range> ranges_; // ascending by first
    int end_ = 0;               // one past the last record read from a file
};

// What the side's path label shows, and its tooltip, in the window's language: the side's file, or,
// for a list read from several files and not saved to one since, the first of them and how many
// more ("a.ov2 + 2 more"), the tooltip listing them all.
QString SourceLabelText(const QString& label, const TSourceFiles& sources, const QString& language);
QString SourceLabelToolTip(const QString& label, const TSourceFiles& sources);
// The tooltip of an entry of a list read from several files: which file it came from. Empty for a
// list read from one file, or an entry that came from none.
QString SourceNote(const TSourceFiles& sources, int record, const QString& language);

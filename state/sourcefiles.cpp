/*
 * Maps record indexes back to the files the records were read from, and words the result for a
 * side's path label and tooltips. Start sets the file list, AddRange then notes where each file's
 * records begin, and FileOf searches those starts. Renumber has to follow every renumbering of the
 * records, or the ranges point at the wrong ones.
 */
#include "sourcefiles.h"

#include "nativepath.h"
#include "sourcetexts.h"

#include <QFileInfo>
#include <algorithm>

void TSourceFiles::Start(const QStringList& files) {
    files_ = files;
    ranges_.clear();
    end_ = 0;
}

void TSourceFiles::AddRange(int first, int count, int file) {
    // A file without records gets no range, so no two ranges share a start.
    if (count <= 0)
        return;
    ranges_.push_back({first, file});
    end_ = first + count;
}

QString TSourceFiles::FileOf(int record) const {
    if (record < 0 || record >= end_)
        return {};
    // Finds the first range starting after the record; the one before it holds the record. With
    // starts 0, 3 and 7, record 5 finds 7 and steps back to 3.
    const auto after = std::upper_bound(ranges_.begin(), ranges_.end(), record,
                                        [](int r, const Range& range) { return r < range.first; });
    if (after == ranges_.begin())
        return {};
    return files_.value(std::prev(after)->file);
}

void TSourceFiles::Renumber(const std::vector<int>& newIndex) {
    // Each range starts, after the renumbering, at the count of records kept before its old start;
    // one scan finds those counts for all starts and the end, which are ascending.
    std::vector<int> starts;
    starts.reserve(ranges_.size() + 1);
    for (const Range& r : ranges_)
        starts.push_back(r.first);
    starts.push_back(end_);
    std::vector<int> kept(starts.size());
    int count = 0;
    size_t next = 0;
    // Runs to end_ inclusive so the end gets its count too. Starts 0 and 3, end 5 and newIndex {0,
    // -1, 1, -1, -1} give kept {0, 2, 2}: the second range goes and end_ becomes 2.
    for (int i = 0; i <= end_; ++i) {
        while (next < starts.size() && starts[next] == i)
            kept[next++] = count;
        // An index beyond newIndex counts as kept.
        if (i < end_ && !(size_t(i) < newIndex.size() && newIndex[size_t(i)] < 0))
            ++count;
    }
    std::vector<Range> ranges;
    for (size_t r = 0; r < ranges_.size(); ++r)
        if (kept[r] < kept[r + 1]) // a range whose records all went leaves no trace
            ranges.push_back({kept[r], ranges_[r].file});
    ranges_ = std::move(ranges);
    end_ = kept.back();
}

QString SourceLabelText(const QString& label, const TSourceFiles& sources, const QString& language) {
    if (!label.isEmpty() || !sources.Several())
        return DisplayPath(label);
    return MoreFilesText(DisplayPath(QFileInfo(sources.Files().first()).fileName()), int(sources.Files().size()) - 1,
                         language);
}

QString SourceLabelToolTip(const QString& label, const TSourceFiles& sources) {
    if (!label.isEmpty() || !sources.Several())
        return DisplayPath(label);
    QStringList files;
    for (const QString& file : sources.Files())
        files << DisplayPath(file);
    return files.join(u'\n');
}

QString SourceNote(const TSourceFiles& sources, int record, const QString& language) {
    if (!sources.Several())
        return {};
    const QString file = sources.FileOf(record);
    return file.isEmpty() ? QString() : FromFileText(DisplayPath(file), language);
}

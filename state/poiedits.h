#pragma once

#include "checklist.h"
#include "poidata.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the single-POI dialog shows and gives back: texts, and coordinates in degrees.
struct TPOIFields {
    QString name;
    double longitude = 0;
    double latitude = 0;
    QString id;
};

// The dialog's fields for a record: texts trimmed, coordinates in degrees.
TPOIFields FieldsOfRecord(const TPOIData& record);
// What a record stores of confirmed fields: texts in the code page, trimmed as 8-bit text; degrees
// rounded to 1e-5. The item then shows exactly what is stored.
struct TStoredFields {
    QByteArray name;
    QByteArray id;
    qint64 long_ = 0;
    qint64 lat = 0;
};
TStoredFields StoredFields(const TPOIFields& fields);

// The pattern with every "*" replaced by `name`, left to right; the inserted name is not searched
// again.
QString ApplyPattern(const QString& pattern, const QString& name);

// The longest name a rename makes, in bytes of the system code page: more than a device shows, and a
// bound on what a pattern of many "*" can make of each name.
constexpr qsizetype kMaxRenamedNameBytes = 255;
// The pattern applied to `name`, or nothing when the result would be longer than
// kMaxRenamedNameBytes; such a name is never built in full.
std::optional<QString> RenamedName(const QString& pattern, const QString& name);

struct TRenamePreview {
    QString text;
    int tooLong = 0; // lines that show NameTooLongText instead of a name
};
// One line per checked item in display order: the pattern applied to the item's text, or
// NameTooLongText(language) where that would be too long.
TRenamePreview RenamePreviewOf(const TCheckList& list, const QString& pattern, const QString& language);
QString RenamePreview(const TCheckList& list, const QString& pattern);

// The checked items of a list as the batch rename previews them, one line each, made only when
// asked for: the preview of a million checked items shows the lines on screen and counts the
// names too long without building any. Made in one pass over the list; the list must not change
// while this is in use.
class TRenameLines {
public:
    explicit TRenameLines(const TCheckList& list);

    int Count() const { return int(rows_.size()); }
    // Line `index` under `pattern`: the new name, or `tooLong` where that would be too long.
    QString Line(int index, const QString& pattern, const QString& tooLong) const;
    // How many lines the pattern makes too long.
    int TooLong(const QString& pattern) const;

private:
    const TCheckList& list_;
    std::vector<int> rows_;
    // How many checked names have each length in bytes of the code page; the last slot counts
    // every name longer than any rename may make.
    std::vector<int> lengths_;
};
// The preview line for a name that would be too long, in the window's language ("de", "en", "fr";
// English otherwise).
QString NameTooLongText(const QString& language);

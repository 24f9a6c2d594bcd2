#include "poiedits.h"

#include "codepage.h"
#include "coordinates.h"
#include "error.h"
#include "owntext.h"
#include "trim.h"

TPOIFields FieldsOfRecord(const TPOIData& record) {
    return {Trimmed(From8Bit(record.name)), ToDegrees(record.long_), ToDegrees(record.lat),
            Trimmed(From8Bit(record.id))};
}

TStoredFields StoredFields(const TPOIFields& fields) {
    return {Trimmed(To8Bit(fields.name)), Trimmed(To8Bit(fields.id)), FromDegrees(fields.longitude),
            FromDegrees(fields.latitude)};
}

QString ApplyPattern(const QString& pattern, const QString& name) {
    // QString::replace inserts each occurrence once and goes on after it.
    QString result = pattern;
    return result.replace(u'*', name);
}

namespace {

std::optional<QString> renamedName(const QString& pattern, qsizetype stars, const QString& name) {
    // Every supported code page gives one or two bytes for a UTF-16 unit, and at least one byte for
    // two, so the length in units bounds the bytes both ways before anything is built.
    const qsizetype units = pattern.size() + stars * (name.size() - 1);
    if (units > 2 * kMaxRenamedNameBytes)
        return std::nullopt;
    QString renamed = ApplyPattern(pattern, name);
    if (units > kMaxRenamedNameBytes / 2 && To8Bit(renamed).size() > kMaxRenamedNameBytes)
        return std::nullopt;
    return renamed;
}

} // namespace

std::optional<QString> RenamedName(const QString& pattern, const QString& name) {
    return renamedName(pattern, pattern.count(u'*'), name);
}

QString NameTooLongText(const QString& language) {
    return TOwnText{u"(zu lang: ein Name hat höchstens %1 Bytes)", u"(too long: a name holds at most %1 bytes)",
                    u"(trop long : un nom a au plus %1 octets)"}
        .In(language)
        .arg(kMaxRenamedNameBytes);
}

TRenamePreview RenamePreviewOf(const TCheckList& list, const QString& pattern, const QString& language) {
    TRenamePreview preview;
    const QString tooLong = NameTooLongText(language);
    const qsizetype stars = pattern.count(u'*');
    bool first = true;
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.CheckedShownAt(row))
            continue;
        if (!first)
            preview.text += u'\n';
        first = false;
        if (const std::optional<QString> name = renamedName(pattern, stars, list.TextAt(row))) {
            preview.text += *name;
        } else {
            preview.text += tooLong;
            ++preview.tooLong;
        }
    }
    return preview;
}

QString RenamePreview(const TCheckList& list, const QString& pattern) {
    return RenamePreviewOf(list, pattern, QStringLiteral("en")).text;
}

TRenameLines::TRenameLines(const TCheckList& list) : list_(list), lengths_(kMaxRenamedNameBytes + 2) {
    const TPOIList* records = list.Records();
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.CheckedAt(row))
            continue;
        rows_.push_back(row);
        // An item without texts of its own shows its record's name, whose length is at hand.
        qsizetype bytes = 0;
        if (const TCheckList::OwnTexts* own = list.OwnTextsAt(row))
            bytes = To8Bit(own->first).size();
        else if (const int tag = list.TagAt(row); records && tag >= 0 && tag < records->Count())
            bytes = (*records)[tag].name.size();
        ++lengths_[size_t(std::min<qsizetype>(bytes, kMaxRenamedNameBytes + 1))];
    }
}

QString TRenameLines::Line(int index, const QString& pattern, const QString& tooLong) const {
    const std::optional<QString> name = RenamedName(pattern, list_.TextAt(rows_[size_t(index)]));
    return name ? *name : tooLong;
}

int TRenameLines::TooLong(const QString& pattern) const {
    // The code pages give every character its bytes whatever stands around it, so a new name has
    // the bytes of the pattern's other characters and those of the name once per "*".
    const qsizetype stars = pattern.count(u'*');
    const qsizetype rest = To8Bit(QString(pattern).remove(u'*')).size();
    if (rest > kMaxRenamedNameBytes)
        return Count();
    if (stars == 0)
        return 0;
    const qsizetype longestFitting = (kMaxRenamedNameBytes - rest) / stars;
    int tooLong = 0;
    for (size_t bytes = size_t(longestFitting) + 1; bytes < lengths_.size(); ++bytes)
        tooLong += lengths_[bytes];
    return tooLong;
}

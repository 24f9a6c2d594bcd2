#include "poiedits.h"

#include "codepage.h"
#include "coordinates.h"
#include "error.h"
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
    if (language == u"de")
        return QStringLiteral("(zu lang: ein Name hat höchstens %1 Bytes)").arg(kMaxRenamedNameBytes);
    if (language == u"fr")
        return QStringLiteral("(trop long : un nom a au plus %1 octets)").arg(kMaxRenamedNameBytes);
    return QStringLiteral("(too long: a name holds at most %1 bytes)").arg(kMaxRenamedNameBytes);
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

/*
 * Looks up and updates a JSON object that maps file names to category names. The constructor finds
 * and reads the record once; after that CategoryOf answers from memory. With builds the bytes of a
 * new record and changes neither the object nor the disk, so storing them at Path() is left to the
 * caller.
 */
#include "categoryfiles.h"

#include "devicefiles.h"
#include "error.h"
#include "nativepath.h"

#include <QJsonDocument>

namespace {

// Enough for thousands of categories; anything larger is not ours.
constexpr qint64 recordLimit = 1 << 20;

// Returns the first match in the folder's own spelling, or a null string.
QString entryIgnoringCase(const QStringList& entries, const QString& name) {
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace

TCategoryFiles::TCategoryFiles(const QString& mapFolder) {
    const QStringList entries = FolderEntries(mapFolder);
    const QString existing = entryIgnoringCase(entries, fileName);
    path_ = mapFolder + u'/' + (existing.isEmpty() ? fileName : existing);
    if (existing.isEmpty())
        return;
    bool notRegular = false;
    const auto bytes = ReadDeviceFile(path_, recordLimit, &notRegular);
    if (notRegular)
        throw PinmarqError(
            QStringLiteral("\"%1\" is not a regular file (a FIFO, socket or device); it was not read.")
                .arg(DisplayPath(path_)));
    if (bytes)
        files_ = QJsonDocument::fromJson(*bytes).object();
}

QString TCategoryFiles::CategoryOf(const QString& file) const {
    for (auto it = files_.begin(); it != files_.end(); ++it)
        if (it.key().compare(file, Qt::CaseInsensitive) == 0 && it.value().isString())
            return it.value().toString();
    return {};
}

QByteArray TCategoryFiles::With(const QString& file, const QString& category,
                                const QStringList& entries) const {
    QJsonObject files;
    // Skipping the old key in any case keeps Fuel.ov2 and fuel.ov2 from both staying in the
    // record.
    for (auto it = files_.begin(); it != files_.end(); ++it)
        if (it.key().compare(file, Qt::CaseInsensitive) != 0 && it.value().isString() &&
            !entryIgnoringCase(entries, it.key()).isEmpty())
            files.insert(it.key(), it.value());
    // Added without a look at entries, so a file not yet in the folder is recorded too.
    files.insert(file, category);
    return QJsonDocument(files).toJson(QJsonDocument::Indented);
}

// " Fuel" and "FUEL " are the same, but blanks inside a name count.
bool SameCategory(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

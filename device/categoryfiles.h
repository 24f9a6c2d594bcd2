#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Which category each POI file of a map folder was sent as. A device shows a category by its file
// name alone, and many category names give the same file name, so this is kept in a hidden file
// beside the POI files, which a device ignores: a send replaces a file only for the category that
// wrote it.
class TCategoryFiles {
public:
    static inline const QString fileName = QStringLiteral(".pinmarq-categories");

    // Reads the record of `mapFolder`. One that is missing, unreadable or not JSON counts as empty;
    // raises a PinmarqError when it is not a regular file (it could not be written either).
    explicit TCategoryFiles(const QString& mapFolder);

    // The record's path, as the folder spells it.
    const QString& Path() const { return path_; }
    // The category that `file` (a name in the folder, compared without regard to case) was sent as;
    // a null string when this does not know.
    QString CategoryOf(const QString& file) const;
    // The record with `file` sent as `category`, less the files no longer among `entries`.
    QByteArray With(const QString& file, const QString& category, const QStringList& entries) const;

private:
    QString path_;
    QJsonObject files_;
};

// Whether two category names are the same category: alike but for case and blanks around them, as
// a device, whose FAT volume compares names without case, cannot keep them apart either.
bool SameCategory(const QString& a, const QString& b);

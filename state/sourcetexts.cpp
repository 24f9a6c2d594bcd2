/*
 * Builds the messages about lists read from several files. Each holds its German, English and
 * French wording, in that order, picks one by language and fills in the file name.
 */
#include "sourcetexts.h"

#include "owntext.h"

QString MoreFilesText(const QString& firstFile, int more, const QString& language) {
    // Both values go into one arg call, so a "%2" within the file name stays as it is; with
    // chained calls the second would replace it.
    return TOwnText{u"%1 + %2 weitere", u"%1 + %2 more", u"%1 + %2 autres"}
        .In(language)
        .arg(firstFile, QString::number(more));
}

QString FromFileText(const QString& file, const QString& language) {
    return TOwnText{u"Aus der Datei „%1“", u"From the file \"%1\"", u"Du fichier « %1 »"}.In(language).arg(file);
}

QString NoReaderText(const QString& file, const QString& language) {
    return TOwnText{u"„%1“ wurde nicht gelesen: Dateien dieser Endung liest diese Seite nicht.",
                    u"\"%1\" was not read: this side reads no files with its extension.",
                    u"« %1 » n'a pas été lu : ce côté ne lit pas les fichiers de cette extension."}
        .In(language)
        .arg(file);
}

QString DamagedFileText(const QString& file, const QString& language) {
    return TOwnText{u"„%1“ ist beschädigt; einige Bytes wurden übersprungen.",
                    u"\"%1\" is damaged and some bytes were skipped.",
                    u"« %1 » est endommagé ; certains octets ont été ignorés."}
        .In(language)
        .arg(file);
}

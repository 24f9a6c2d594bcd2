/*
 * Builds messages about files that gave no data or only part of it, putting the displayed path
 * and, for skipped entries, their number and places into the wording of the language.
 */
#include "errortexts.h"

#include "nativepath.h"
#include "owntext.h"

QString NotReadableDownloadText(const QString& fileName, const QString& language) {
    return TOwnText{u"„%1“ ist kein lesbarer Download, auch nicht nach den Reparaturen: der Inhalt ist "
                    u"leer, abgeschnitten oder kein JSON.",
                    u"\"%1\" is not a readable download, even after repairs: its content is empty, cut short "
                    u"or not JSON.",
                    u"« %1 » n'est pas un téléchargement lisible, même après les réparations : le "
                    u"contenu est vide, tronqué ou n'est pas du JSON."}
        .In(language)
        .arg(DisplayPath(fileName));
}

QString SkippedEntriesText(const QString& fileName, const TSkippedEntries& skipped, const QString& language) {
    // The readers name places as "line 12"; here in the window's language.
    const QString line = TOwnText{u"Zeile", u"line", u"ligne"}.In(language);
    QStringList where;
    for (const QString& at : skipped.first)
        where << (at.startsWith(QStringLiteral("line ")) ? line + at.mid(4) : at);
    if (skipped.count > skipped.first.size())
        where << QStringLiteral("\u2026");
    // Path and places are filled in by one call, since a "%3" inside a file name would otherwise
    // be replaced by the places.
    return TOwnText{u"%1 Einträge in „%2“ haben keine Koordinaten und wurden übergangen (%3).",
                    u"%1 entries of \"%2\" hold no coordinates and were passed over (%3).",
                    u"%1 entrées de « %2 » n'ont pas de coordonnées et ont été ignorées (%3)."}
        .In(language)
        .arg(skipped.count)
        .arg(DisplayPath(fileName), where.join(QStringLiteral(", ")));
}

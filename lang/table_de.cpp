/*
 * Holds the German texts as an array of "key=value" lines and hands it out as a span. LangTables()
 * lists that span under the code "de", and TLangStore copies each line, cut at its first "=", into
 * its own table on first use. Controls then find their text by their design text and messages by
 * their message key. A store starts with "de" as its language, so Getressource answers from these
 * lines at once, but controls keep their design texts until SelectLanguage has made a table
 * active.
 */
#include <span>

// German.
std::span<const char16_t* const> LinesDe() {
    // Neighbouring literals are joined at compile time, so only a comma ends a row: rsReadmeText
    // runs over many literals, and without the comma after "&OK=&OK" that row would swallow the
    // next and give the key "&OK" the value "&OK&Cancel=&Abbrechen". Keys must match to the
    // letter, so "Latitude" and "Latitude:" are two rows. The "&" in a value sets the access key a
    // button has in German, as K in "&Kopiere". A key with no row here, such as "Check All", which
    // the English table has, comes back from Translate unchanged.
    static const char16_t* const lines[] = {
        u"Open &Dump=Öffnen",
        u"&Copy to POI=&Kopiere",
        u"Compare=&Vergleich",
        u"Appearance=Datum",
        u"Name=Name",
        u"Sort by:=Sortierung:",
        u"Open &POI File=Öffnen",
        u"Delete POIs=Lösche",
        u"Clear POIs=Entferne",
        u"rsCreatePOI=Derzeit sind keine POIs geladen. Wollen Sie eine leere Datei erstellen?",
        u"rsCopyPOIs=Wollen Sie die markierten Favoriten in die POI-Liste kopieren?",
        u"rsClearPOIs=Wollen Sie die POI-Liste komplett leeren?",
        u"rsDeletePOIs=Wollen Sie alle markierten POIs löschen?",
        u"rsDamaged=Die Datei ist beschädigt und einge Bytes mußten übersprungen werden.",
        u"rsNoPOISave=Es sind keine POIs zum Speichern vorhanden.",
        u"rsOpenPOI=Wollen Sie eine weitere POI-Datei öffnen?",
        u"Name:=Name:",
        u"Longitude:=Longitude:",
        u"Latitude=Latitude:",
        u"ID:=ID:",
        u"&OK=&OK",
        u"&Cancel=&Abbrechen",
        u"rsEditPOICaption=Editieren eines POIs",
        u"rsReadmeText="
        u"<P><B>Kurzhilfe</B></P>"
        u"<P> </P>"
        u"<P>Pinmarq wandelt Ihre Favoriten in POI-Dateien um. Laden Sie dazu zuerst Ihre MyDrive-Daten "
        u"herunter: Wählen Sie in MyDrive „Einstellungen“ > „MyDrive-Daten herunterladen“ und speichern Sie "
        u"die Dump-Datei. Diese txt-Datei kann Pinmarq lesen. Nach dem Laden der Dump-Datei können Sie alle "
        u"oder einzelne POIs in eine oder mehrere ov2-Dateien kopieren.</P>"
        u"<P> </P>"
        u"<P><B>Button-Erklärung</B></P>"
        u"<P> </P>"
        u"<P><B>• Öffnen</B> Öffnet eine heruntergeladene Dump-Datei (oder eine POI-Datei).</P>"
        u"<P><B>• Sortierung Datum</B> Die Liste wird in der Reihenfolge sortiert, in der die Einträge in "
        u"der Datei stehen.</P>"
        u"<P><B>• Sortierung Name</B> Die Liste wird nach Namen sortiert.</P>"
        u"<P><B>• Mark. Alles</B> Alle Einträge werden markiert.</P>"
        u"<P><B>• Mark. Nichts</B> Alle Markierungen werden entfernt.</P>"
        u"<P><B>• Vergl.</B> Beide Listen werden verglichen, und nur die fehlenden Einträge werden "
        u"markiert.</P>"
        u"<P><B>• Kopiere > POI</B> Alle markierten Einträge werden in die POI-Liste kopiert. Wurde vorher "
        u"keine POI-Datei geöffnet, kann eine leere Liste angelegt werden.</P>"
        u"<P><B>• Öffnen</B> Öffnet eine POI-Datei.</P>"
        u"<P><B>• Lösche</B> Die markierten POIs werden aus der Liste entfernt.</P>"
        u"<P><B>• Speichern</B> Die POI-Liste wird gespeichert. Sie können dabei einen anderen Dateinamen "
        u"wählen.</P>"
        u"<P><B>• Entferne</B> Die POI-Liste wird geleert; danach ist keine POI-Datei mehr geöffnet.</P>"
        u"<P><B>• Editiere</B> Ist ein POI markiert, lassen sich alle seine Angaben bearbeiten; sind "
        u"mehrere POIs markiert, lassen sich ihre Namen bearbeiten.</P>"
        u"<P> </P>"
        u"<P><B>Tasten-Abkürzungen Input Liste</B></P>"
        u"<P> </P>"
        u"<P><B>• F5</B> Kopiere</P>"
        u"<P><B>• o</B> Öffnen</P>"
        u"<P><B>• c</B> Kopiere</P>"
        u"<P> </P>"
        u"<P><B>Tasten-Abkürzungen POI Liste</B></P>"
        u"<P> </P>"
        u"<P><B>• o</B> Öffnen</P>"
        u"<P><B>• s</B> Speichern</P>"
        u"<P><B>• Entf</B> Entferne</P>",
        u"mAbout=Hilfe",
        u"mHelp=Kurzhilfe",
        u"mInfo=Info",
        u"Enter the translation Text in the following field. Use a * as placeholder for the old name.="
        u"Geben Sie den Übersetzungstext im folgenden Eingabefeld an. Verwenden Sie das Zeichen * als "
        u"Platzhalter für den alten Namen.",
        u"rsChangeNameCaption=Automatische Namensänderung",
        u"Save POIs=Speichern",
        u"Edit POIs=Änderen",
        u"Latitude:=Latitude:",
        u"rsUnknownExt=Die angegebene Dateierweiterung ist unbekannt. Die POIs wurden daher nicht "
        u"gespeichert.",
        u"rsUnknwonExtLoad=Die angegebene Dateierweiterung ist unbekannt. Die POIs wurden daher nicht "
        u"geladen.",
        u"rsNewVersionAvailable=Eine neue Version des Programmes ist zum Download auf der Produktseite "
        u"verfügbar!",
        u"rsAlreadyNewest=Sie haben bereits die aktuelle Version installiert.",
        u"Eintrag hinzufügen=Eintrag hinzufügen",
        u"Löschen=Löschen",
        u"mCheck=Suche nach neuer Version",
        u"Save POI File=Speich. POIs",
        u"Edit POI=Editiere POIs",
        u"rsNameChangeCaption=Automatische Namensänderung",
        u"About=Über",
        u"Help=Hilfe",
        u"Check for New Version=Checke auf neue Version",
        u"Export POIs=Export. POIs",
    };
    // The span takes its length from the array, so a new row needs no count changed. The array is
    // static because the span only points to it and is used after the return.
    return lines;
}

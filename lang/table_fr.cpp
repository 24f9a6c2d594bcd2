/*
 * Supplies the French texts as a static array of "key=text" strings and returns it as a span, so
 * nothing is copied. A line is split at its first "=", so a key must not contain one, while a text
 * may. The left side is a design text of the program's controls or an identifier such as
 * rsDamaged, and it has to match exactly, with case, "&" and colon: the table has "Latitude:", so
 * a lookup of "Latitude" finds nothing. For a key without a line here, a control shows its design
 * text and Getressource returns an empty string.
 */
#include <span>

// French. The no-break spaces inside « » and before ":" keep them on the line of their word when
// the help window wraps the text.
std::span<const char16_t* const> LinesFr() {
    // One array element per entry. Two entries, rsReadmeText and the long "Enter the translation
    // Text" one, are spread over several literals, which the compiler joins into one string. The
    // commas therefore carry meaning: without the comma after an entry, the next key and text
    // would become part of that entry's text, and a comma inside the help text would cut it short
    // and turn the rest into an entry of its own. The table tests expect 39 entries with distinct
    // keys and a help text of 30 paragraphs, so adding or removing an entry changes that count
    // too.
    static const char16_t* const lines[] = {
        u"Open &Dump=Ouvrir",
        u"&Copy to POI=Copier",
        u"Compare=Comparer",
        u"Appearance=Date",
        u"Name=Nom",
        u"Sort by:=Trier par:",
        u"Open &POI File=Ouvrir",
        u"Delete POIs=Supprimer",
        u"Clear POIs=Supprimer liste",
        u"rsCreatePOI=Aucun POI existant. Créer un fichier de POIs?",
        u"rsCopyPOIs=Voulez-vous copier les favoris sélectionnés dans la liste des POIs?",
        u"rsClearPOIs=Voulez-vous supprimer tous les POIs?",
        u"rsDeletePOIs=Voulez-vous supprimer tous les POIs sélectionnés?",
        u"rsDamaged=Le fichier est corrompu certains caractères peuvent manquer.",
        u"rsNoPOISave=Il n'y a pas de POIs à sauvegarder.",
        u"rsOpenPOI=Voulez-vous ouvrir un autre fichier de POIs?",
        u"Name:=Nom:",
        u"Longitude:=Longitude:",
        u"ID:=ID:",
        u"&OK=&OK",
        u"&Cancel=&Cancel",
        u"rsEditPOICaption=Editer",
        u"rsReadmeText="
        u"<P><B>Aide rapide</B></P>"
        u"<P> </P>"
        u"<P>Pinmarq convertit vos favoris en fichiers de POIs. Commencez par télécharger vos données "
        u"MyDrive\u00A0: dans MyDrive, choisissez «\u00A0Paramètres\u00A0» > «\u00A0Télécharger les "
        u"données MyDrive\u00A0» et "
        u"enregistrez le fichier d'export. Pinmarq sait lire ce fichier txt. Une fois le fichier d'export "
        u"chargé, vous pouvez copier tout ou partie des POIs dans un ou plusieurs fichiers ov2.</P>"
        u"<P> </P>"
        u"<P><B>Utilisation des boutons</B></P>"
        u"<P> </P>"
        u"<P><B>• Ouvrir</B> Ouvre un fichier d'export téléchargé (ou un fichier de POIs).</P>"
        u"<P><B>• Trier par Date</B> La liste est triée dans l'ordre d'apparition (dans le fichier).</P>"
        u"<P><B>• Trier par Nom</B> La liste est triée par nom.</P>"
        u"<P><B>• Coche globale active</B> Tous les éléments sont cochés.</P>"
        u"<P><B>• Coche globale inactive</B> Plus aucun élément n'est coché.</P>"
        u"<P><B>• Comparer</B> Les deux listes sont comparées et seuls les éléments manquants sont "
        u"cochés.</P>"
        u"<P><B>• Copier</B> Tous les éléments cochés sont copiés dans la liste des POIs. Si aucun fichier "
        u"de POIs n'a été ouvert auparavant, une liste vide peut être créée.</P>"
        u"<P><B>• Ouvrir</B> Ouvre un fichier de POIs.</P>"
        u"<P><B>• Supprimer</B> Les POIs cochés sont retirés de la liste.</P>"
        u"<P><B>• Sauvegarder</B> La liste des POIs est enregistrée. Vous pouvez choisir un autre nom de "
        u"fichier.</P>"
        u"<P><B>• Supprimer</B> La liste des POIs est vidée et plus aucun fichier de POIs n'est "
        u"ouvert.</P>"
        u"<P><B>• Editer</B> Si un seul POI est coché, tous ses détails sont modifiables. Si plusieurs POIs "
        u"sont cochés, ce sont leurs noms que vous pouvez modifier.</P>"
        u"<P> </P>"
        u"<P><B>Raccourcis pour le fichier d'entrée (liste de gauche)</B></P>"
        u"<P> </P>"
        u"<P><B>• F5</B> Copier</P>"
        u"<P><B>• o</B> Ouvrir</P>"
        u"<P><B>• c</B> Copier</P>"
        u"<P> </P>"
        u"<P><B>Raccourcis pour les POIs (liste de droite) </B></P>"
        u"<P> </P>"
        u"<P><B>• o</B> Ouvrir</P>"
        u"<P><B>• s</B> Sauvegarder</P>"
        u"<P><P><B>• Del</B> Supprimer</P>",
        u"mAbout=Aide",
        u"mHelp=Aide",
        u"mInfo=Info",
        u"Enter the translation Text in the following field. Use a * as placeholder for the old name.="
        u"Utiliser la ligne ci-dessous pour modifier tous les champs simultanément. Utiliser * pour "
        u"représenter le Nom d'origine.",
        u"rsChangeNameCaption=Modification des Noms en bloc",
        u"Save POIs=Sauvegarder",
        u"Edit POIs=Editer",
        u"Latitude:=Latitude:",
        u"rsUnknownExt=L'extension du fichier est inconnue. Les POIs ne sont pas sauvegardés.",
        u"rsUnknwonExtLoad=L'extension du fichier est inconnue. Les POIs ne sont pas chargés.",
        u"rsNewVersionAvailable=Nouvelle version disponible sur le site du projet.",
        u"rsAlreadyNewest=Vous disposez de la dernière version.",
        u"Eintrag hinzufügen=Ajouter un item",
        u"Untergeordneten Eintrag hinzufügen=Ajouter un sous-item",
        u"Löschen=Supprimer",
        u"mCheck=Rechercher une mise à jour",
    };
    // The array is static, so the span stays valid after the return. It takes its length from the
    // array type, so no count or end marker has to follow the entries.
    return lines;
}

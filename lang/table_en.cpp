/*
 * Holds the English texts in the same "key=value" form as the other languages and hands them out
 * as a span. They have two uses: as the table "en" they replace the design texts of controls and
 * answer message keys, and through TLangStore::EnglishValue they become the right-hand sides of
 * the translators' template. Which keys the template lists, and in what order, comes from
 * SourceKeys() and not from the rows here, so moving a row does not move its line there.
 */
#include <span>

// English. It also fills the template for translators; its spelling slips ("extionsion",
// "copyed") are the shipped texts and stay until a release changes them on purpose.
std::span<const char16_t* const> LinesEn() {
    // Rows that repeat their key, such as "Sort by:=Sort by:", change nothing on a control, since
    // Translate falls back to the design text, but the template needs them: EnglishValue has no
    // such fallback, and a source key without a row would be written as "key=" with nothing after
    // it. A value must stay free of line breaks, as each takes one line of the template; the help
    // text breaks its lines with tags instead. Some keys are German design texts, as in "Eintrag
    // hinzufügen=Add Item", and have to stay German to be found.
    static const char16_t* const lines[] = {
        u"Open &Dump=Open",
        u"&Copy to POI=Copy",
        u"Compare=Compare",
        u"Appearance=Date",
        u"Name=Name",
        u"Sort by:=Sort by:",
        u"Open &POI File=Open",
        u"Delete POIs=Delete",
        u"Clear POIs=Clear",
        u"rsCreatePOI=There are no POIs currently loaded. Do you want to create an empty file?",
        u"rsCopyPOIs=Do you want to copy the checkmarked Favorites to the POIs?",
        u"rsClearPOIs=Do you want to clear all POIs?",
        u"rsDeletePOIs=Do you want to delete all checkmarked POIs?",
        u"rsDamaged=The file is damaged and some bytes were skipped.",
        u"rsNoPOISave=There are no POIs to save.",
        u"rsOpenPOI=Do you want to open another POI file?",
        u"Name:=Name:",
        u"Longitude:=Longitude:",
        u"Latitude=Latitude:",
        u"ID:=ID:",
        u"&OK=&OK",
        u"&Cancel=&Cancel",
        u"rsEditPOICaption=Edit",
        u"rsReadmeText="
        u"<P><B>Quick Help</B></P>"
        u"<P> </P>"
        u"<P>Pinmarq is able to convert your favourites to POI files. First, you need to download your "
        u"mydrive data. Goto mydrive 'settings' ? 'Download MyDrive-data' and store the dump file. This "
        u"txt-file can be read by Pinmarq. After the loading of the dump file, you may copy all or some "
        u"POIs to ov2 file(s).</P>"
        u"<P> </P>"
        u"<P><B>Button-Explanations</B></P>"
        u"<P> </P>"
        u"<P><B>• Open</B> Open a downloaded dump file (or POI file).</P>"
        u"<P><B>• Sort Date</B> The list will be sorted by appearance (in the file).</P>"
        u"<P><B>• Sort Name</B> The list will be sorted by name.</P>"
        u"<P><B>• Check All</B> All items will be selected.</P>"
        u"<P><B>• Check None</B> No item will be selected.</P>"
        u"<P><B>• Compare</B> Both lists will be compared and only the missing items will be selected.</P>"
        u"<P><B>• Copy</B> All selected items will be copyed to the list of POIs. If no POI file was opened "
        u"before, an empty list may be created.</P>"
        u"<P><B>• Open</B> A POI file will be opened.</P>"
        u"<P><B>• Delete</B> The selected POIs will be removed from the list.</P>"
        u"<P><B>• Save</B> The list of POIs will be saved. You may choose a different filename.</P>"
        u"<P><B>• Clear</B> The POI list will be cleared, no POI file is open..</P>"
        u"<P><B>• Edit</B> If one POI is selected, all details can be edited, if more than one POI is "
        u"selected, the names can be edited.</P>"
        u"<P> </P>"
        u"<P><B>Keys using the input list</B></P>"
        u"<P> </P>"
        u"<P><B>• F5</B> Copy</P>"
        u"<P><B>• o</B> Open</P>"
        u"<P><B>• c</B> Copy</P>"
        u"<P> </P>"
        u"<P><B>Keys using the POI list</B></P>"
        u"<P> </P>"
        u"<P><B>• o</B> Open</P>"
        u"<P><B>• s</B> Save</P>"
        u"<P><P><B>• Del</B> Delete</P>",
        u"mAbout=Help",
        u"mHelp=Help",
        u"mInfo=Info",
        u"Enter the translation Text in the following field. Use a * as placeholder for the old name.="
        u"Enter the translation Text in the following field. Use a * as placeholder for the old name.",
        u"rsChangeNameCaption=Batch Name Change",
        u"Save POIs=Save",
        u"Edit POIs=Edit",
        u"Latitude:=Latitude:",
        u"rsUnknownExt=The given file extionsion is unknwon. The POIs were therefore not saved.",
        u"rsUnknwonExtLoad=The given file extionsion is unknwon. The POIs were therefore not loaded.",
        u"rsNewVersionAvailable=A new version is available at the project homepage.",
        u"rsAlreadyNewest=You have already the newest version installed.",
        u"Eintrag hinzufügen=Add Item",
        u"Untergeordneten Eintrag hinzufügen=Add Subitem",
        u"Löschen=Delete",
        u"mCheck=Check for New version",
        u"Check All=All",
        u"Check None=None",
        u"Save POI File=Save POI File",
        u"Edit POI=Edit POIs",
        u"rsNameChangeCaption=Batch Name Change",
        u"About=About",
        u"Help=Help",
        u"Check for New Version=Check for New version",
    };
    // Only a pointer and a length go back; the rows stay in static storage, so the span remains
    // valid for as long as the program runs.
    return lines;
}

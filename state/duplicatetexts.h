#pragma once

#include <QString>

// The texts of the duplicates command and its dialog, in the window's language ("de", "en", "fr";
// English otherwise), kept apart from the translation tables, which stay as shipped.
enum class TDuplicatesText {
    Command,    // the Edit menu's entry, which opens the dialog
    Name,       // the button's tooltip and accessible name, and the dialog's title
    Explanation,
    Distance,   // the distance's label, with its mnemonic
    DistanceName,
    SameName,   // the name option, with its mnemonic
    CheckThem,  // the button that checks the duplicates found
    Cancel,
    Counting,   // in place of the number while a long list is counted
};
QString DuplicatesText(TDuplicatesText text, const QString& language);
// "3 duplicates found."
QString DuplicatesFoundText(int count, const QString& language);
// Where a find hides entries: how many the command compares.
QString DuplicatesAmongShownText(int shown, const QString& language);

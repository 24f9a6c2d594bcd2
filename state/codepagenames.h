#pragma once

#include <QString>
#include <vector>

// The code pages a list can be read and written in, in the order the drop-downs offer them.
const std::vector<int>& ChoosableCodePages();
// A page by its usual name, in the window's language ("de", "en", "fr"; English otherwise):
// "Central European (1250)", "Mitteleuropäisch (1250)", "UTF-8". Kept apart from the translation tables.
QString CodePageName(int codePage, const QString& language);

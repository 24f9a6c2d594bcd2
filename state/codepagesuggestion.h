#pragma once

#include "poidata.h"

#include <QString>

// A code page the names of a record list read well in when the page they are read in gives
// nonsense: UTF-8 where every name beyond ASCII is valid UTF-8, or the one single-byte page in
// which all of them are words of one script (the system's page, `systemPage`, where it is one of
// several). 0 where the evidence is not clear; the user decides. Every name is scanned for bytes beyond
// ASCII; a sample of those names, drawn from the whole list, is judged, so that a million names
// cost no more than a quick scan and a few thousand judged.
int SuggestedCodePage(const TPOIList& records, int currentPage, int systemPage = 0);

// The note that offers the page, and its button, in the window's language ("de", "en", "fr";
// English otherwise); kept apart from the translation tables.
QString CodePageSuggestionText(int codePage, const QString& language);
QString UseCodePageText(const QString& language);
QString DismissSuggestionText(const QString& language);

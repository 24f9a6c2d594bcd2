#pragma once

#include "checklist.h"

#include <QString>
#include <QStringList>

// The names that lose characters when written in a code page: how many, and the first few.
struct TCodePageLoss {
    int names = 0;
    QStringList first; // at most kShown, as the list shows them
    static constexpr int kShown = 5;
};

// What the checked and shown entries of `list` lose when copied into a list of `codePage`.
TCodePageLoss CopyLoss(const TCheckList& list, int codePage);
// What the entries of `list` lose when saved in its own code page.
TCodePageLoss SaveLoss(const TCheckList& list);
// The warning before such a copy or save, in the window's language ("de", "en", "fr"; English
// otherwise); kept apart from the translation tables.
QString CodePageLossText(const TCodePageLoss& loss, int codePage, const QString& language);

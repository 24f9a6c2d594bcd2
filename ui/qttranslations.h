#pragma once

#include <QString>

// Qt's own dialog words (Yes, No, Cancel, the file dialog's) in `language`, from the Qt
// translations the system has: the one translator for them is replaced, so that a language chosen
// in the menu reaches Qt's dialogs too, not only the one the window started in.
void UseQtTranslations(const QString& language);

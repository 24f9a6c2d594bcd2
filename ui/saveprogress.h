#pragma once

#include <QString>
#include <functional>

class QWidget;

// The listener of one save's progress: a window-modal progress dialog over `window` that shows once
// the save has run a second and looks like it will take longer, whose Cancel gives the save up
// (TSaveCancelled). The dialog goes with the listener.
std::function<void(int written, int total)> SaveProgressDialog(QWidget* window, const QString& language);

// Its texts in the window's language ("de", "en", "fr"; English otherwise).
QString SavingText(const QString& language);
QString CancelSavingText(const QString& language);

#pragma once

#include "severalfiles.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Runs `read` on a thread of its own while the window goes on painting, and gives its result; an
// error it raises is raised here. Input to the window waits meanwhile. A reading that takes longer
// than `patienceMs` shows a window-modal progress dialog over `window` whose Cancel gives the
// reading up at once: none is returned, and the reading ends unseen, its result dropped.
std::optional<TSeveralRead> ReadBesideWindow(QWidget* window, const QString& language,
                                             const std::function<TSeveralRead()>& read, int patienceMs = 300);

// Waits for the readings given up to end; the program calls it before it ends.
void WaitForGivenUpReadings();

// The dialog's text in the window's language ("de", "en", "fr"; English otherwise).
QString ReadingText(const QString& language);

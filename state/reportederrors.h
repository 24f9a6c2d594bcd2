#pragma once

#include "dialogs.h"
#include "mainstate.h"

#include <exception>

// Runs an event handler of ours and shows what it raises in the general error report. Qt's event
// loop cannot pass an exception on: one that reached it would end the program with the unsaved list.
// Returns false after an error.
template <class Handler> bool RunReported(TMessages& messages, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        messages.ErrorReport(ErrorText(e));
    } catch (...) {
        messages.ErrorReport(QStringLiteral("The command failed for an unknown reason."));
    }
    return false;
}

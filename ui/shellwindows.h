#pragma once

#include <QString>

class QWidget;
class TLangStore;
class TMessages;

// What the shell's windows need of the main window: a parent, the program's version, the language
// and the messages. The shell sees nothing else of the window.
struct TShellContext {
    QWidget* window;
    const QString& version;
    const TLangStore& lang;
    TMessages& messages;
};

// The application shell's windows and commands that the main window's menu opens: the info window,
// the help window and the version check. The program installs them; without them the menu entries
// do nothing.
class TShellWindows {
public:
    virtual ~TShellWindows() = default;
    virtual void ShowInfo(const TShellContext& main) = 0;
    virtual void ShowHelp(const TShellContext& main) = 0;
    // Raises a PinmarqError when the version file cannot be fetched.
    virtual void CheckForNewVersion(const TShellContext& main) = 0;
};

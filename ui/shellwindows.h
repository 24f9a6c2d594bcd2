#pragma once

class TMain;

// The application shell's windows and commands that the main window's menu opens: the info window,
// the help window and the version check. The program installs them; without them the menu entries
// do nothing.
class TShellWindows {
public:
    virtual ~TShellWindows() = default;
    virtual void ShowInfo(TMain& main) = 0;
    virtual void ShowHelp(TMain& main) = 0;
    // Raises a PinmarqError when the version file cannot be fetched.
    virtual void CheckForNewVersion(TMain& main) = 0;
};

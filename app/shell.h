#pragma once

#include "shellwindows.h"

// The info and help windows and the version check behind the main window's menu.
class TPinmarqShell : public TShellWindows {
public:
    void ShowInfo(TMain& main) override;
    void ShowHelp(TMain& main) override;
    void CheckForNewVersion(TMain& main) override;
    // The info window's time on screen; tests shorten it.
    int infoCloseAfterMs = 5000;
};

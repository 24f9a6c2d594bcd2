#pragma once

#include "shellwindows.h"

// The info and help windows and the version check behind the main window's menu.
class TPinmarqShell : public TShellWindows {
public:
    void ShowInfo(const TShellContext& main) override;
    void ShowHelp(const TShellContext& main) override;
    void CheckForNewVersion(const TShellContext& main) override;
    // The info window's time on screen; tests shorten it.
    int infoCloseAfterMs = 5000;
};

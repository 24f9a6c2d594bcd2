/*
 * Carries out the menu commands with what the main window hands over in the context: its version,
 * texts, messages and the window used as parent.
 */
#include "shell.h"

#include "dialogs.h"
#include "freadme.h"
#include "fsplash.h"
#include "langstore.h"
#include "versioncheck.h"
#include "versioncompare.h"

void TPinmarqShell::ShowInfo(const TShellContext& main) {
    // Not held in a member of the shell, as the window deletes itself when it closes.
    auto* splash = new TSplash(main.version, main.window, infoCloseAfterMs);
    splash->show();
}

void TPinmarqShell::ShowHelp(const TShellContext& main) {
    TReadme Readme(main.lang.Getressource(QStringLiteral("rsReadmeText")), main.window);
    Readme.exec();
}

void TPinmarqShell::CheckForNewVersion(const TShellContext& main) {
    const std::optional<QString> body =
        FetchVersionFile(TVersionRequest{}, main.window, VersionCheckWaitText(main.lang.Language()));
    if (!body)
        return; // cancelled
    // A negative result means the running version is older, as with "1.2.3" against "1.2.4".
    main.messages.Information(CompareWithVersionFile(main.version, *body) < 0 ? QStringLiteral("rsNewVersionAvailable")
                                                                           : QStringLiteral("rsAlreadyNewest"));
}

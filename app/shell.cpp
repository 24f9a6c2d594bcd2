#include "shell.h"

#include "fmain.h"
#include "freadme.h"
#include "fsplash.h"
#include "versioncheck.h"
#include "versioncompare.h"

void TPinmarqShell::ShowInfo(TMain& main) {
    auto* splash = new TSplash(main.VersionString, &main, infoCloseAfterMs);
    splash->show();
}

void TPinmarqShell::ShowHelp(TMain& main) {
    TReadme Readme(main.MyLang.Getressource(QStringLiteral("rsReadmeText")), &main);
    Readme.exec();
}

void TPinmarqShell::CheckForNewVersion(TMain& main) {
    const std::optional<QString> body =
        FetchVersionFile(TVersionRequest{}, &main, VersionCheckWaitText(main.MyLang.Language()));
    if (!body)
        return; // cancelled
    main.Messages().Information(CompareWithVersionFile(main.VersionString, *body) < 0
                                    ? QStringLiteral("rsNewVersionAvailable")
                                    : QStringLiteral("rsAlreadyNewest"));
}

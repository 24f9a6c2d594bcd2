#include "iconbuttontexts.h"

#include "duplicatetexts.h"

QString IconButtonName(const QString& button, const QString& language) {
    if (button == u"bDuplicates")
        return DuplicatesText(TDuplicatesText::Name, language);
    const bool all = button == u"bAllJSON" || button == u"bAllPOI";
    if (!all && button != u"bNoneJSON" && button != u"bNonePOI")
        return {};
    if (language == u"de")
        return all ? QStringLiteral("Alle auswählen") : QStringLiteral("Keine auswählen");
    if (language == u"fr")
        return all ? QStringLiteral("Tout cocher") : QStringLiteral("Tout décocher");
    return all ? QStringLiteral("Check all") : QStringLiteral("Check none");
}

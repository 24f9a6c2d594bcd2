#include "unsavedchanges.h"

QString UnsavedChangesQuestion(const QString& language) {
    if (language == u"de")
        return QStringLiteral("Die POI-Liste enthält Änderungen, die noch nicht gespeichert sind. "
                              "Sollen sie gespeichert werden?");
    if (language == u"fr")
        return QStringLiteral("La liste des POI contient des modifications qui n'ont pas été enregistrées. "
                              "Voulez-vous les enregistrer ?");
    return QStringLiteral("The POI list holds changes that have not been saved. Do you want to save them?");
}

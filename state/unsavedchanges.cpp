/*
 * Picks the question's wording through TOwnText, which is handed the texts in the order German,
 * English, French; an edited wording must stay in its place.
 */
#include "unsavedchanges.h"

#include "owntext.h"

QString UnsavedChangesQuestion(const QString& language) {
    return TOwnText{u"Die POI-Liste enthält Änderungen, die noch nicht gespeichert sind. "
                    u"Sollen sie gespeichert werden?",
                    u"The POI list holds changes that have not been saved. Do you want to save them?",
                    u"La liste des POI contient des modifications qui n'ont pas été enregistrées. "
                    u"Voulez-vous les enregistrer ?"}
        .In(language);
}

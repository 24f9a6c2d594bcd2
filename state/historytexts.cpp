/*
 * Words the history's steps and some menu, search and tooltip texts in the window's language. A
 * step is worded first, by filling the placeholders of a table row; the undo and redo texts then
 * wrap that finished string, so both calls need the same language. Nothing is kept between calls,
 * so a language change shows once the texts are asked for again.
 */
#include "historytexts.h"

#include "codepagenames.h"
#include "owntext.h"

namespace {

// "%n" stands for the count, "%s" for the plural ending where the count is not one, "%p" for the
// code page the count is, by the name the drop-downs give it.
const TOwnText stepTexts[] = {
    {u"%n POI%s kopieren", u"Copy %n POI%s", u"copier %n POI"},
    {u"%n POI%s löschen", u"Delete %n POI%s", u"supprimer %n POI"},
    {u"POI-Liste leeren", u"Clear the POI list", u"vider la liste des POI"},
    {u"POI bearbeiten", u"Edit POI", u"modifier le POI"},
    {u"%n POI%s umbenennen", u"Rename %n POI%s", u"renommer %n POI"},
    {u"Codepage %p", u"Code page %p", u"page de codes %p"},
    {u"neuen POI anlegen", u"New POI", u"nouveau POI"},
};

// An empty step selects the plain wording, so no dangling colon or space is left behind.
QString prefixed(const TOwnText& plain, const TOwnText& withStep, const QString& step, const QString& language) {
    return step.isEmpty() ? plain.In(language) : withStep.In(language).arg(step);
}

} // namespace

QString StepText(TStepKind kind, int count, const QString& language) {
    // The kind is the row index, so the table must keep the order of TStepKind.
    QString text = stepTexts[int(kind)].In(language);
    text.replace(QStringLiteral("%n"), QString::number(count));
    // Zero takes the plural too: "Delete 0 POIs". The French rows have no %s and stay unchanged.
    text.replace(QStringLiteral("%s"), count == 1 ? QString() : QStringLiteral("s"));
    // Only the code page row has %p; there count is a page number, not an amount.
    if (text.contains(QStringLiteral("%p")))
        text.replace(QStringLiteral("%p"), CodePageName(count, language));
    return text;
}

QString UndoText(const QString& step, const QString& language) {
    return prefixed({u"Rückgängig", u"Undo", u"Annuler"}, {u"Rückgängig: %1", u"Undo %1", u"Annuler : %1"}, step,
                    language);
}

QString RedoText(const QString& step, const QString& language) {
    return prefixed({u"Wiederholen", u"Redo", u"Rétablir"}, {u"Wiederholen: %1", u"Redo %1", u"Rétablir : %1"}, step,
                    language);
}

// Has no "&", which a placeholder would show literally.
QString FindText(const QString& language) {
    return TOwnText{u"Suchen", u"Find", u"Rechercher"}.In(language);
}

QString LossMarkText(const QString& language) {
    return TOwnText{u"Die Codepage der Liste kann nicht jedes Zeichen dieses Namens schreiben; beim Speichern wird daraus \"?\".",
                    u"The list's code page cannot write every character of this name; saving makes them \"?\".",
                    u"La page de codes de la liste ne peut pas écrire tous les caractères de ce nom ; l'enregistrement en fait des « ? »."}
        .In(language);
}

// The "&" marks the access key, which differs by language: B, E and d.
QString EditMenuTitle(const QString& language) {
    return TOwnText{u"&Bearbeiten", u"&Edit", u"É&dition"}.In(language);
}

QString ViewMenuTitle(const QString& language) {
    return TOwnText{u"&Ansicht", u"&View", u"&Affichage"}.In(language);
}

QString ShowMapText(const QString& language) {
    return TOwnText{u"&Karte zeigen", u"Show &map", u"Afficher la &carte"}.In(language);
}

QString NewPOIText(const QString& language) {
    return TOwnText{u"&Neuer POI\u2026", u"&New POI\u2026", u"&Nouveau POI\u2026"}.In(language);
}

/*
 * Finds the names that would lose characters in a code page and words the warning about them.
 * CopyLoss and SaveLoss walk the rows, test each text by a round trip through the page and gather
 * the count and first names, which CodePageLossText turns into a question.
 */
#include "codepageloss.h"

#include "codepage.h"
#include "codepagenames.h"
#include "owntext.h"

namespace {

bool loses(const QString& text, int codePage) {
    return From8Bit(To8Bit(text, codePage), codePage) != text;
}

// Counts every name but keeps only the first kShown: after seven losses, first holds five and
// names is 7.
void note(TCodePageLoss& loss, const QString& name) {
    if (loss.first.size() < TCodePageLoss::kShown)
        loss.first << name;
    ++loss.names;
}

} // namespace

// Only a row showing texts of its own can hold characters its page lacks; the others show what their
// bytes read as, which the same page writes back. Into another page every shown text is tried.
TCodePageLoss CopyLoss(const TCheckList& list, int codePage) {
    TCodePageLoss loss;
    const bool samePage = codePage == list.CodePage();
    for (int row = 0; row < list.Count(); ++row) {
        if (!list.CheckedShownAt(row) || (samePage && !list.OwnTextsAt(row)))
            continue;
        // A loss in the detail alone also counts, and the row is noted once, by its name.
        const QString text = list.TextAt(row);
        if (loses(text, codePage) || loses(list.DetailAt(row), codePage))
            note(loss, text);
    }
    return loss;
}

TCodePageLoss SaveLoss(const TCheckList& list) {
    TCodePageLoss loss;
    const int codePage = list.CodePage();
    // Unlike in CopyLoss, unchecked rows count too.
    for (int row = 0; row < list.Count(); ++row) {
        const TCheckList::OwnTexts* own = list.OwnTextsAt(row);
        if (own && (loses(own->first, codePage) || loses(own->second, codePage)))
            note(loss, own->first);
    }
    return loss;
}

QString CodePageLossText(const TCodePageLoss& loss, int codePage, const QString& language) {
    const QString page = CodePageName(codePage, language);
    QString names = loss.first.join(QStringLiteral("\n"));
    if (loss.names > loss.first.size())
        names += QStringLiteral("\n…");
    // page and names are filled in by one call, so a "%3" or the like inside a name is not taken
    // for a placeholder.
    return TOwnText{u"%1 Namen verlieren in %2 Zeichen (sie werden zu \"?\"):\n%3\n\nTrotzdem fortfahren?",
                    u"%1 names lose characters in %2 (they become \"?\"):\n%3\n\nGo on anyway?",
                    u"%1 noms perdent des caractères en %2 (ils deviennent « ? ») :\n%3\n\nContinuer quand même ?"}
        .In(language)
        .arg(loss.names)
        .arg(page, names);
}

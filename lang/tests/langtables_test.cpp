/*
 * Pins the shape of the built-in language tables, so that a slip while editing a translation shows
 * up as a failed test. The raw tables are checked first for count, order, unique keys and
 * non-empty sides, using the same SplitTableLine whose cutting rule has its own test. The source
 * list is then checked against the English values. Last, the help text of the three languages is
 * fetched through a TLangStore, cut into paragraphs and compared place by place with one common
 * skeleton.
 */
#include "langstore.h"
#include "langtables.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(LangTables, SizesCodesAndWellFormedLines) {
    // Compared by index, so the order de, en, fr is fixed as well as the line counts. Adding an
    // entry to a table means raising its number here.
    const struct {
        const char16_t* code;
        qsizetype lines;
    } expected[] = {{u"de", 46}, {u"en", 48}, {u"fr", 39}};
    const auto tables = LangTables();
    // Has to stop the test on a mismatch, since the loop indexes expected with the position in
    // tables.
    ASSERT_EQ(tables.size(), std::size(expected));
    for (size_t i = 0; i < tables.size(); ++i) {
        const QString code = QString::fromUtf16(tables[i].code);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(code, QString::fromUtf16(expected[i].code));
        EXPECT_EQ(qsizetype(tables[i].lines.size()), expected[i].lines);
        // Starts empty for each language: a key may recur in another table but not within one. The
        // views point into the table text and are compared by content.
        QSet<QStringView> keys;
        for (const char16_t* line : tables[i].lines) {
            const auto [key, value] = SplitTableLine(QStringView(line));
            SCOPED_TRACE(key.toString().toStdString());
            EXPECT_FALSE(key.isEmpty());
            // An empty text could not be told from a missing key, because Getressource returns an
            // empty string for that.
            EXPECT_FALSE(value.isEmpty());
            EXPECT_FALSE(keys.contains(key));
            keys.insert(key);
        }
    }
}

// Only the first "=" separates: "a=b=c" gives the key "a" and the text "b=c". Either side may come
// out empty here; it is the table test above that rules this out for real lines.
TEST(LangTables, SplitTableLineAtTheFirstEquals) {
    const struct {
        const char16_t* line;
        const char16_t* key;
        const char16_t* value;
    } cases[] = {
        {u"Name:=Nom:", u"Name:", u"Nom:"},
        {u"a=b=c", u"a", u"b=c"},
        {u"=x", u"", u"x"},
        {u"k=", u"k", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        const auto [key, value] = SplitTableLine(QStringView(c.line));
        EXPECT_EQ(key.toString(), QString::fromUtf16(c.key));
        EXPECT_EQ(value.toString(), QString::fromUtf16(c.value));
    }
}

TEST(LangTables, SourceListOrderAndEnglishValues) {
    const QStringList keys = TLangStore::SourceList();
    // The English table has 48 lines, so some of its keys are not in this list of 40.
    ASSERT_EQ(keys.size(), 40);
    EXPECT_EQ(keys.first(), QStringLiteral("Open &Dump"));
    EXPECT_EQ(keys[20], QStringLiteral("&OK"));
    EXPECT_EQ(keys[23], QStringLiteral("rsReadmeText"));
    EXPECT_EQ(keys[36], QString::fromUtf16(u"Eintrag hinzufügen"));
    EXPECT_EQ(keys.last(), QStringLiteral("mCheck"));
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(TLangStore::EnglishValue(key).isEmpty());
    }
    EXPECT_EQ(TLangStore::EnglishValue(QStringLiteral("Appearance")), QStringLiteral("Date"));
    // The German table has this key and the English one does not, so the result is empty rather
    // than a text from another language.
    EXPECT_EQ(TLangStore::EnglishValue(QStringLiteral("Export POIs")), QString());
}

namespace {

// The help text as its paragraphs, each with its closing tag.
QStringList Paragraphs(const QString& html) {
    QStringList pieces;
    qsizetype start = 0;
    // The step of 4 is the length of "</P>". Only closing tags cut, so a paragraph that opens with
    // "<P><P>" stays one piece.
    for (qsizetype end; (end = html.indexOf(QStringLiteral("</P>"), start)) >= 0; start = end + 4)
        pieces.append(html.mid(start, end + 4 - start));
    // Text after the last closing tag becomes a piece of its own, so it upsets the paragraph count
    // instead of vanishing: "<P>a</P>b" gives "<P>a</P>" and "b".
    if (start != html.size())
        pieces.append(html.mid(start));
    return pieces;
}

// Returns the first bold run without its tags, or a null string if there is none. In "<P><B>•
// F5</B> Copier</P>" open is 3 and close is 10, so 4 characters are taken from position 6.
QString BoldText(const QString& piece) {
    const qsizetype open = piece.indexOf(QStringLiteral("<B>"));
    if (open < 0)
        return QString();
    const qsizetype close = piece.indexOf(QStringLiteral("</B>"), open);
    return piece.mid(open + 3, close - open - 3);
}

} // namespace

// Every language's help text has the same 30 paragraphs: spacers at the same places, the same
// headings and bullets, the introduction without bold text.
TEST(LangTables, HelpTextSkeleton) {
    // Piece numbers count from 1, which is why the bold arrays have 31 places and leave place 0
    // null. Piece 3, the introduction, has no bold text but is no spacer either.
    const QSet<int> spacers = {2, 4, 6, 19, 21, 25, 27};
    const struct {
        const char* code;
        const char16_t* bold[31]; // by piece number; null for spacers and the introduction
        const char16_t* last;
    } languages[] = {
        {"en",
         {nullptr,        u"Quick Help",  nullptr,
          nullptr,        nullptr,        u"Button-Explanations",
          nullptr,        u"• Open",      u"• Sort Date",
          u"• Sort Name", u"• Check All", u"• Check None",
          u"• Compare",   u"• Copy",      u"• Open",
          u"• Delete",    u"• Save",      u"• Clear",
          u"• Edit",      nullptr,        u"Keys using the input list",
          nullptr,        u"• F5",        u"• o",
          u"• c",         nullptr,        u"Keys using the POI list",
          nullptr,        u"• o",         u"• s",
          u"• Del"},
         u"<P><P><B>• Del</B> Delete</P>"},
        {"de",
         {nullptr,
          u"Kurzhilfe",
          nullptr,
          nullptr,
          nullptr,
          u"Button-Erklärung",
          nullptr,
          u"• Öffnen",
          u"• Sortierung Datum",
          u"• Sortierung Name",
          u"• Mark. Alles",
          u"• Mark. Nichts",
          u"• Vergl.",
          u"• Kopiere > POI",
          u"• Öffnen",
          u"• Lösche",
          u"• Speichern",
          u"• Entferne",
          u"• Editiere",
          nullptr,
          u"Tasten-Abkürzungen Input Liste",
          nullptr,
          u"• F5",
          u"• o",
          u"• c",
          nullptr,
          u"Tasten-Abkürzungen POI Liste",
          nullptr,
          u"• o",
          u"• s",
          u"• Entf"},
         u"<P><B>• Entf</B> Entferne</P>"},
        {"fr",
         {nullptr,
          u"Aide rapide",
          nullptr,
          nullptr,
          nullptr,
          u"Utilisation des boutons",
          nullptr,
          u"• Ouvrir",
          u"• Trier par Date",
          u"• Trier par Nom",
          u"• Coche globale active",
          u"• Coche globale inactive",
          u"• Comparer",
          u"• Copier",
          u"• Ouvrir",
          u"• Supprimer",
          u"• Sauvegarder",
          u"• Supprimer",
          u"• Editer",
          nullptr,
          u"Raccourcis pour le fichier d'entrée (liste de gauche)",
          nullptr,
          u"• F5",
          u"• o",
          u"• c",
          nullptr,
          u"Raccourcis pour les POIs (liste de droite) ",
          nullptr,
          u"• o",
          u"• s",
          u"• Del"},
         u"<P><P><B>• Del</B> Supprimer</P>"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        TLangStore store;
        store.SelectLanguage(QString::fromLatin1(language.code));
        const QString help = store.Getressource(QStringLiteral("rsReadmeText"));
        EXPECT_FALSE(help.contains(u'\n'));
        const QStringList pieces = Paragraphs(help);
        // Guards the access to pieces[n - 1] below; a wrong count ends the whole test, including
        // the languages still to come.
        ASSERT_EQ(pieces.size(), 30);
        for (int n = 1; n <= 30; ++n) {
            SCOPED_TRACE(n);
            const QString& piece = pieces[n - 1];
            EXPECT_TRUE(piece.startsWith(QStringLiteral("<P>")) && piece.endsWith(QStringLiteral("</P>")));
            // Works both ways: a spacer missing at a listed place fails, and so does one at an
            // unlisted place.
            EXPECT_EQ(piece == QStringLiteral("<P> </P>"), spacers.contains(n));
            const char16_t* bold = language.bold[n];
            EXPECT_EQ(BoldText(piece), bold ? QString::fromUtf16(bold) : QString());
        }
        // Compares the whole last paragraph, including the words after the bold part, which the
        // loop does not look at.
        EXPECT_EQ(pieces.last(), QString::fromUtf16(language.last));
    }
}

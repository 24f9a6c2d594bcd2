#include "langstore.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

TEST(LangStore, GetressourceSamplesPerLanguage) {
    const struct {
        const char* code;
        const char16_t* key;
        const char16_t* value; // empty: the table has no such line
    } cases[] = {
        {"en", u"Open &Dump", u"Open"},
        {"de", u"Open &Dump", u"Öffnen"},
        {"fr", u"Open &Dump", u"Ouvrir"},
        {"de", u"&Copy to POI", u"&Kopiere"},
        {"de", u"Edit POIs", u"Änderen"},
        {"fr", u"&Cancel", u"&Cancel"},
        {"de", u"&Cancel", u"&Abbrechen"},
        {"en", u"&OK", u"&OK"},
        {"de", u"&OK", u"&OK"},
        {"fr", u"&OK", u"&OK"},
        {"en", u"&Ok", u""},
        {"de", u"&Ok", u""},
        {"fr", u"&Ok", u""},
        {"en", u"open &dump", u""},
        {"en", u"mAbout", u"Help"},
        {"de", u"mCheck", u"Suche nach neuer Version"},
        {"fr", u"rsAlreadyNewest", u"Vous disposez de la dernière version."},
        {"en", u"Latitude", u"Latitude:"},
        {"fr", u"Latitude", u""},
        {"fr", u"Latitude:", u"Latitude:"},
        {"de", u"Untergeordneten Eintrag hinzufügen", u""},
        {"fr", u"Untergeordneten Eintrag hinzufügen", u"Ajouter un sous-item"},
        {"en", u"Check All", u"All"},
        {"de", u"Check All", u""},
        {"en", u"Export POIs", u""},
        {"de", u"Export POIs", u"Export. POIs"},
        {"de", u"rsNameChangeCaption", u"Automatische Namensänderung"},
        {"fr", u"rsNameChangeCaption", u""},
        {"de", u"About", u"Über"},
        {"fr", u"About", u""},
        {"en", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + QString::fromUtf16(c.key).toStdString());
        TLangStore store;
        store.SelectLanguage(QString::fromLatin1(c.code));
        EXPECT_EQ(store.Getressource(QString::fromUtf16(c.key)), QString::fromUtf16(c.value));
    }
}

TEST(LangStore, LanguageSelection) {
    TLangStore store;
    EXPECT_EQ(store.Language(), QStringLiteral("de"));
    // Nothing is applied before the first selection, although the design language has a table.
    EXPECT_EQ(store.Translate(QStringLiteral("Compare")), QStringLiteral("Compare"));
    EXPECT_EQ(store.Getressource(QStringLiteral("mInfo")), QStringLiteral("Info"));

    for (const char* code : {"de", "en", "fr", "DE", "En", "fR"})
        EXPECT_TRUE(store.HasTable(QString::fromLatin1(code))) << code;
    for (const char* code : {"", "it", "d", "deu", "de "})
        EXPECT_FALSE(store.HasTable(QString::fromLatin1(code))) << code;

    store.SelectLanguage(QStringLiteral("FR"));
    EXPECT_EQ(store.Language(), QStringLiteral("FR"));
    EXPECT_EQ(store.Getressource(QStringLiteral("mHelp")), QStringLiteral("Aide"));
    EXPECT_EQ(store.Translate(QStringLiteral("Compare")), QStringLiteral("Comparer"));

    // A code without a table changes the current code only: lookups find nothing, while the controls
    // keep the table applied before.
    store.SelectLanguage(QStringLiteral("it"));
    EXPECT_EQ(store.Language(), QStringLiteral("it"));
    EXPECT_EQ(store.Getressource(QStringLiteral("mHelp")), QString());
    EXPECT_EQ(store.Translate(QStringLiteral("Compare")), QStringLiteral("Comparer"));
}

namespace {

// Stands for a button, label or menu item: the translation reaches controls through their "text"
// property alone.
class TTestControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    TTestControl(const char16_t* text, QObject* parent) : QObject(parent), text_(QString::fromUtf16(text)) {}
    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

private:
    QString text_;
};

// Not covered, like an edit field.
class TTestEdit : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    TTestEdit(const char16_t* text, QObject* parent) : QObject(parent), text_(QString::fromUtf16(text)) {}
    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

private:
    QString text_;
};

} // namespace

TEST(LangStore, DesignTextsFollowEveryAppliedTable) {
    TLangStore store({QByteArrayLiteral("TTestControl")});
    const char16_t* designs[] = {u"Edit POIs",   u"About",    u"&Ok", u"&OK",
                                 u"Search POIs", u"Latitude", u"0",   u""};
    auto window = std::make_unique<QObject>();
    auto* panel = new QObject(window.get()); // controls sit in nested panels
    QList<TTestControl*> controls;
    for (const char16_t* design : designs)
        controls.append(new TTestControl(design, panel));
    auto* version = new TTestControl(u"Compare", window.get());
    ExcludeFromTranslation(version);
    auto* edit = new TTestEdit(u"Name", panel);

    const struct {
        const char* code;
        const char16_t* shown[sizeof designs / sizeof designs[0]]; // sizeof: clang allows no use of a local in a local class
    } steps[] = {
        {"de", {u"Änderen", u"Über", u"&Ok", u"&OK", u"Search POIs", u"Latitude:", u"0", u""}},
        // French has no "About" line: the design text shows, not the German text applied before.
        {"fr", {u"Editer", u"About", u"&Ok", u"&OK", u"Search POIs", u"Latitude", u"0", u""}},
        {"it", {u"Editer", u"About", u"&Ok", u"&OK", u"Search POIs", u"Latitude", u"0", u""}},
        {"en", {u"Edit", u"About", u"&Ok", u"&OK", u"Search POIs", u"Latitude:", u"0", u""}},
    };
    store.SelectLanguage(QStringLiteral("de"));
    store.Attach(window.get());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        store.SelectLanguage(QString::fromLatin1(step.code));
        for (qsizetype i = 0; i < controls.size(); ++i)
            EXPECT_EQ(controls[i]->text(), QString::fromUtf16(step.shown[i])) << i;
        EXPECT_EQ(version->text(), QStringLiteral("Compare"));
        EXPECT_EQ(edit->text(), QStringLiteral("Name"));
    }

    // A window created later shows the active table at once; a destroyed one is let go.
    QObject dialog;
    auto* cancel = new TTestControl(u"&Cancel", &dialog);
    store.SelectLanguage(QStringLiteral("de"));
    store.Attach(&dialog);
    EXPECT_EQ(cancel->text(), QStringLiteral("&Abbrechen"));
    window.reset();
    store.SelectLanguage(QStringLiteral("fr"));
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
}

#include "langstore_test.moc"

#include "filemenu.h"

#include "fmain.h"
#include "langstore.h"
#include "owntext.h"
#include "widgetnames.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QSplitter>

namespace {

const TKeyedOwnText menuTexts[] = {
    {"mFile", {u"&Datei", u"&File", u"&Fichier"}},
    {"aOpenInput", {u"Eingabedatei ö&ffnen…", u"&Open input file…", u"&Ouvrir un fichier d'entrée…"}},
    {"aOpenPOIFile", {u"&POI-Datei öffnen…", u"Open &POI file…", u"Ouvrir un fichier &POI…"}},
    {"aSave", {u"&Speichern", u"&Save", u"&Enregistrer"}},
    {"aSaveAs", {u"Speichern &unter…", u"Save &as…", u"Enregistrer &sous…"}},
    {"aSendDevice", {u"An &Gerät senden…", u"Send to &device…", u"Envoyer vers l'&appareil…"}},
    {"mRecent", {u"&Zuletzt geöffnet", u"&Recent files", u"Fichiers &récents"}},
    {"aQuit", {u"&Beenden", u"&Quit", u"&Quitter"}},
};

} // namespace

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const char* fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty() && fallback)
        keys << QKeySequence(QString::fromLatin1(fallback), QKeySequence::PortableText);
    return keys;
}

QString FileMenuText(const char* key, const QString& language) {
    return OwnTextOf(menuTexts, key, language);
}

TFileMenu::TFileMenu(TMain& main, QMenu* menu) : QObject(menu), main_(main), menu_(menu) {
    Named(menu_, "mFile");
    menu_->menuAction()->setObjectName(QStringLiteral("mFileAction"));
    const struct {
        const char* name;
        QKeySequence::StandardKey key;
        const char* fallback; // where the platform's theme binds no key to it (a plain window manager)
        std::function<void()> command;
    } items[] = {
        {"aOpenInput", QKeySequence::UnknownKey, nullptr,
         [this] { main_.RunCommand([this] { main_.State().bOpenClick(); }); }},
        {"aOpenPOIFile", QKeySequence::Open, "Ctrl+O",
         [this] { main_.RunCommand([this] { main_.State().bPOIClick(); }); }},
        {"aSave", QKeySequence::Save, "Ctrl+S",
         [this] { main_.RunCommand([this] { main_.State().SaveToCurrentFile(); }); }},
        {"aSaveAs", QKeySequence::SaveAs, "Ctrl+Shift+S",
         [this] { main_.RunCommand([this] { main_.State().bSaveClick(); }); }},
        {"aSendDevice", QKeySequence::UnknownKey, nullptr, [this] { main_.RunCommand([this] { main_.SendToDevice(); }); }},
    };
    for (const auto& item : items) {
        QAction* a = menu_->addAction(QString());
        a->setObjectName(QLatin1StringView(item.name));
        if (item.key != QKeySequence::UnknownKey)
            a->setShortcuts(StandardKeys(item.key, item.fallback));
        connect(a, &QAction::triggered, this, item.command);
    }
    menu_->addSeparator();
    recentMenu_ = menu_->addMenu(QString());
    Named(recentMenu_, "mRecent");
    recentMenu_->menuAction()->setObjectName(QStringLiteral("mRecentAction"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &TFileMenu::fillRecent);
    menu_->addSeparator();
    QAction* quit = menu_->addAction(QString());
    quit->setObjectName(QStringLiteral("aQuit"));
    quit->setShortcuts(StandardKeys(QKeySequence::Quit, "Ctrl+Q"));
    connect(quit, &QAction::triggered, &main_, &QWidget::close);
    main_.State().Opened = [this](const QString& fileName, bool poiSide) { opened(fileName, poiSide); };
    for (QAction* a : menu_->findChildren<QAction*>())
        ExcludeFromTranslation(a);
    ExcludeFromTranslation(menu_->menuAction());
    ExcludeFromTranslation(recentMenu_->menuAction());
    Retranslate(language_);
    fillRecent();
}

void TFileMenu::Retranslate(const QString& language) {
    language_ = language;
    menu_->setTitle(FileMenuText("mFile", language));
    recentMenu_->setTitle(FileMenuText("mRecent", language));
    for (const char* name : {"aOpenInput", "aOpenPOIFile", "aSave", "aSaveAs", "aSendDevice", "aQuit"})
        if (auto* a = menu_->findChild<QAction*>(QLatin1StringView(name)))
            a->setText(FileMenuText(name, language));
}

void TFileMenu::UseSettings(QSettings* settings) {
    settings_ = settings;
    if (settings_)
        recent_.Load(*settings_);
    fillRecent();
}

void TFileMenu::opened(const QString& fileName, bool poiSide) {
    recent_.Add(QFileInfo(fileName).absoluteFilePath(), poiSide);
    if (settings_)
        recent_.Save(*settings_);
    fillRecent();
}

// Each entry opens its file on the side it was last opened on; one that is gone stays listed,
// greyed, its path in the tooltip.
void TFileMenu::fillRecent() {
    recentMenu_->clear();
    int number = 0;
    for (const TRecentFile& f : recent_.Files()) {
        const QString text = QStringLiteral("&%1 %2").arg(++number % 10).arg(QFileInfo(f.path).fileName());
        QAction* a = recentMenu_->addAction(text);
        a->setToolTip(f.path);
        a->setStatusTip(f.path);
        a->setEnabled(QFileInfo::exists(f.path));
        ExcludeFromTranslation(a);
        const TRecentFile file = f;
        connect(a, &QAction::triggered, this, [this, file] {
            file.poiSide ? main_.OpenPOIFile(file.path) : main_.OpenDumpFile(file.path);
        });
    }
    recentMenu_->setToolTipsVisible(true);
    recentMenu_->setEnabled(!recent_.Files().empty());
}

void TFileMenu::SaveWindow() {
    if (!settings_)
        return;
    settings_->setValue(QStringLiteral("window/geometry"), main_.saveGeometry());
    if (auto* splitter = main_.findChild<QSplitter*>(QStringLiteral("Splitter1")))
        settings_->setValue(QStringLiteral("window/splitter"), splitter->saveState());
}

bool TFileMenu::RestoreWindow() {
    if (!settings_ || !settings_->contains(QStringLiteral("window/geometry")))
        return false;
    main_.restoreGeometry(settings_->value(QStringLiteral("window/geometry")).toByteArray());
    if (auto* splitter = main_.findChild<QSplitter*>(QStringLiteral("Splitter1")))
        splitter->restoreState(settings_->value(QStringLiteral("window/splitter")).toByteArray());
    return true;
}

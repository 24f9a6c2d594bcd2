/*
 * Adds a submenu of recent files to a menu made elsewhere, and keeps these files and the window's
 * layout in the settings. Opened() records a file, saves the list at once and refills the submenu,
 * whereas the layout is written only when SaveWindow() is called. Until UseSettings() has been
 * given settings, the recent files live in memory alone and saving or restoring the window does
 * nothing.
 */
#include "filemenu.h"

#include "langstore.h"
#include "owntext.h"
#include "widgetnames.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QSplitter>

namespace {

// Within each language the entries of the menu have different access keys, in English O, P, S, A,
// D, R and Q; a new entry needs a letter still free in all three.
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
    // A null fallback means that a command without a platform key stays without one.
    if (keys.isEmpty() && fallback)
        keys << QKeySequence(QString::fromLatin1(fallback), QKeySequence::PortableText);
    return keys;
}

QString FileMenuText(const char* key, const QString& language) {
    return OwnTextOf(menuTexts, key, language);
}

// The menu is this object's parent, so the object is deleted along with it.
TFileMenu::TFileMenu(QMenu* menu, QAction* quit, TOpen open, QWidget* window, QSplitter* splitter)
    : QObject(menu), open_(std::move(open)), window_(window), splitter_(splitter), menu_(menu) {
    Named(menu_, "mFile");
    menu_->menuAction()->setObjectName(QStringLiteral("mFileAction"));
    recentMenu_ = new QMenu(menu_);
    Named(recentMenu_, "mRecent");
    recentMenu_->menuAction()->setObjectName(QStringLiteral("mRecentAction"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &TFileMenu::fillRecent);
    // Each insertion goes directly before quit, which gives the order separator, recent files,
    // separator, quit.
    menu_->insertSeparator(quit);
    menu_->insertMenu(quit, recentMenu_);
    menu_->insertSeparator(quit);
    ExcludeFromTranslation(menu_->menuAction());
    ExcludeFromTranslation(recentMenu_->menuAction());
    Retranslate(language_);
    fillRecent();
}

void TFileMenu::Retranslate(const QString& language) {
    language_ = language;
    menu_->setTitle(FileMenuText("mFile", language));
    recentMenu_->setTitle(FileMenuText("mRecent", language));
}

void TFileMenu::UseSettings(QSettings* settings) {
    settings_ = settings;
    if (settings_)
        recent_.Load(*settings_);
    fillRecent();
}

void TFileMenu::Opened(const QString& fileName, bool poiSide) {
    // Stored as an absolute path, so that the entry still finds its file when the program runs in
    // another directory.
    recent_.Add(QFileInfo(fileName).absoluteFilePath(), poiSide);
    if (settings_)
        recent_.Save(*settings_);
    // Needed besides the refill on opening: an empty submenu is disabled and cannot be opened to
    // refill itself.
    fillRecent();
}

// Each entry opens its file on the side it was last opened on; one that is gone stays listed,
// greyed, its path in the tooltip.
void TFileMenu::fillRecent() {
    recentMenu_->clear();
    int number = 0;
    for (const TRecentFile& f : recent_.Files()) {
        // The access keys run from 1 to 9, the tenth entry gets 0 and an eleventh would get 1
        // again. The number is put in before the name, so a "%1" in a file name is left alone.
        const QString text = QStringLiteral("&%1 %2").arg(++number % 10).arg(QFileInfo(f.path).fileName());
        QAction* a = recentMenu_->addAction(text);
        a->setToolTip(f.path);
        a->setStatusTip(f.path);
        // Looked up at every refill, so a file that has come back can be chosen again the next
        // time the submenu opens.
        a->setEnabled(QFileInfo::exists(f.path));
        ExcludeFromTranslation(a);
        // The action keeps a copy, since opening the file may change the list that f refers to.
        const TRecentFile file = f;
        connect(a, &QAction::triggered, this, [this, file] { open_(file.path, file.poiSide); });
    }
    // A menu shows the tooltips of its entries only when told to.
    recentMenu_->setToolTipsVisible(true);
    recentMenu_->setEnabled(!recent_.Files().empty());
}

void TFileMenu::SaveWindow() {
    if (!settings_)
        return;
    settings_->setValue(QStringLiteral("window/geometry"), window_->saveGeometry());
    settings_->setValue(QStringLiteral("window/splitter"), splitter_->saveState());
}

bool TFileMenu::RestoreWindow() {
    // SaveWindow() writes both keys together, so the geometry stands for the splitter as well.
    if (!settings_ || !settings_->contains(QStringLiteral("window/geometry")))
        return false;
    window_->restoreGeometry(settings_->value(QStringLiteral("window/geometry")).toByteArray());
    splitter_->restoreState(settings_->value(QStringLiteral("window/splitter")).toByteArray());
    return true;
}

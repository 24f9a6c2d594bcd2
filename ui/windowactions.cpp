#include "windowactions.h"

#include "filemenu.h"
#include "iconbuttontexts.h"
#include "langstore.h"
#include "mainstate.h"
#include "tintedicons.h"
#include "windowcommands.h"

#include "duplicatetexts.h"
#include "historytexts.h"
#include "languagemenu.h"
#include "maptexts.h"
#include "mapview.h"
#include "owntext.h"
#include "showcoordinates.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <map>

namespace {

using K = TActionTextKind;
using S = TActionScope;
using C = TControl;
using W = TWindowCommands;
using M = TMainState;
constexpr auto noKey = QKeySequence::UnknownKey;

// A list's key runs its command also while the button is disabled: the command itself then says
// there is nothing to do (no list to save, nothing checked to copy), where a dead key would leave
// the user guessing. The button alone follows the state's rule.
bool keysAlways(const TActionRow& row) {
    return row.button && !row.keys.empty() && row.scope != TActionScope::Window;
}

QString findDuplicatesText(const QString& language) {
    return DuplicatesText(TDuplicatesText::Command, language);
}

QString showOnMapText(const QString& language) {
    return mapTexts(language).showOnMap;
}

QString openInWebMapText(const QString& language) {
    return mapTexts(language).openInWebMap;
}

QString copyCoordinatesText(const QString& language) {
    return mapTexts(language).copyCoordinates;
}

QString newPOIHereText(const QString& language) {
    return mapTexts(language).newPOIHere;
}

QString checkShownPOIsText(const QString& language) {
    return mapTexts(language).checkShownPOIs;
}

QString editRowText(const QString& language) {
    return TOwnText{u"Bearbeiten …", u"Edit…", u"Modifier…"}.In(language);
}

QString deleteRowText(const QString& language) {
    return TOwnText{u"Löschen", u"Delete", u"Supprimer"}.In(language);
}

// A command as the action's signal gives it: the toggle's new state, the choice's key, the row its
// menu was opened on.
struct TCall {
    TMainState& state;
    TWindowCommands& commands;
    bool checked;
    const char* key;
    TListRow at;
    MapCoordinate place;

    void operator()(void (TMainState::*command)()) const { (state.*command)(); }
    void operator()(void (TWindowCommands::*command)()) const { (commands.*command)(); }
    void operator()(void (TWindowCommands::*command)(bool)) const { (commands.*command)(checked); }
    void operator()(void (TWindowCommands::*command)(const QString&)) const {
        (commands.*command)(QString::fromLatin1(key));
    }
    void operator()(void (TWindowCommands::*command)(TListRow)) const { (commands.*command)(at); }
    void operator()(void (TWindowCommands::*command)(MapCoordinate)) const { (commands.*command)(place); }
};

} // namespace

// name, button, menu, apart, icon, text kind, text key, own text, scope, standard key, keys, enabled as,
// command
const std::vector<TActionRow>& ActionTable() {
    static const std::vector<TActionRow> table = {
        // File menu (TFileMenu puts the recent files before Quit)
        {"aOpenInput", nullptr, "mFile", false, nullptr, K::FileMenu, "aOpenInput", nullptr, S::Window, noKey, {}, {}, &M::bOpenClick},
        {"aOpenPOIFile", nullptr, "mFile", false, nullptr, K::FileMenu, "aOpenPOIFile", nullptr, S::Window,
         QKeySequence::Open, {"Ctrl+O"}, {}, &M::bPOIClick},
        {"aSave", nullptr, "mFile", false, nullptr, K::FileMenu, "aSave", nullptr, S::Window, QKeySequence::Save,
         {"Ctrl+S"}, {}, &W::save},
        {"aSaveAs", nullptr, "mFile", false, nullptr, K::FileMenu, "aSaveAs", nullptr, S::Window,
         QKeySequence::SaveAs, {"Ctrl+Shift+S"}, {}, &W::saveAs},
        {"aSendDevice", nullptr, "mFile", false, nullptr, K::FileMenu, "aSendDevice", nullptr, S::Window, noKey, {},
         {}, &W::sendToDevice},
        {"aQuit", nullptr, "mFile", false, nullptr, K::FileMenu, "aQuit", nullptr, S::Window, QKeySequence::Quit,
         {"Ctrl+Q"}, {}, &W::quit},
        // Edit menu
        {"aUndo", nullptr, "mEdit", false, nullptr, K::History, nullptr, nullptr, S::Window, QKeySequence::Undo,
         {"Ctrl+Z"}, {}, &W::undo},
        {"aRedo", nullptr, "mEdit", false, nullptr, K::History, nullptr, nullptr, S::Window, QKeySequence::Redo,
         {"Ctrl+Shift+Z", "Ctrl+Y"}, {}, &W::redo},
        {"aFind", nullptr, "mEdit", false, nullptr, K::Own, nullptr, &FindText, S::Window, QKeySequence::Find,
         {"Ctrl+F"}, {}, &W::find},
        {"aNewPOI", nullptr, "mEdit", true, nullptr, K::Own, nullptr, &NewPOIText, S::Window, noKey, {}, {}, &W::newPOI},
        {"aFindDuplicates", "bDuplicates", "mEdit", false, nullptr, K::Own, nullptr, &findDuplicatesText, S::Window,
         noKey, {}, C::bDuplicates, &W::findDuplicates},
        // View menu (the map's toggle is the dock's own action, which Qt keeps in step with the dock)
        {"aShowMap", nullptr, "mView", false, nullptr, K::Own, nullptr, &ShowMapText, S::Window, noKey, {"F9"}, {},
         &W::showMap},
        {"aShowCoordinates", nullptr, "mView", false, nullptr, K::Own, nullptr, &ShowCoordinatesText, S::Window,
         noKey, {}, {}, &W::showCoordinates},
        // Language menu: each language by its own name
        {"aLanguageDe", nullptr, "mLanguage", false, nullptr, K::Language, "de", nullptr, S::Window, noKey, {}, {},
         &W::chooseLanguage},
        {"aLanguageEn", nullptr, "mLanguage", false, nullptr, K::Language, "en", nullptr, S::Window, noKey, {}, {},
         &W::chooseLanguage},
        {"aLanguageFr", nullptr, "mLanguage", false, nullptr, K::Language, "fr", nullptr, S::Window, noKey, {}, {},
         &W::chooseLanguage},
        {"aLanguageSystem", nullptr, "mLanguage", false, nullptr, K::Language, "", nullptr, S::Window, noKey, {}, {},
         &W::chooseLanguage},
        // About menu
        {"mInfo", nullptr, "mAbout", false, "baseline_info_black", K::Resource, "mInfo", nullptr, S::Window, noKey, {},
         {}, &W::showInfo},
        {"mHelp", nullptr, "mAbout", false, "baseline_help_black", K::Resource, "mHelp", nullptr, S::Window, noKey, {},
         {}, &W::showHelp},
        {"mNewVersion", nullptr, "mAbout", false, "baseline_fiber_new_black", K::Resource, "mCheck", nullptr, S::Window,
         noKey, {}, {}, &W::checkForNewVersion},
        // The input pane
        {"aOpenDump", "bOpen", nullptr, false, nullptr, K::Design, "Open &Dump", nullptr, S::InputList, noKey, {"O"},
         {}, &M::bOpenClick},
        {"aSortJSONOrder", "bSortJSONOrder", nullptr, false, nullptr, K::Design, "Appearance", nullptr, S::InputList,
         noKey, {}, C::bSortJSONOrder, &M::bSortJSONOrderClick},
        {"aSortJSONName", "bSortJSONName", nullptr, false, nullptr, K::Design, "Name", nullptr, S::InputList, noKey,
         {}, C::bSortJSONName, &M::bSortJSONNameClick},
        {"aAllJSON", "bAllJSON", nullptr, false, nullptr, K::IconButton, "bAllJSON", nullptr, S::InputList, noKey, {},
         C::bAllJSON, &M::bAllJSONClick},
        {"aNoneJSON", "bNoneJSON", nullptr, false, nullptr, K::IconButton, "bNoneJSON", nullptr, S::InputList, noKey,
         {}, C::bNoneJSON, &M::bNoneJSONClick},
        {"aCompare", "bCompare", nullptr, false, nullptr, K::Design, "Compare", nullptr, S::InputList, noKey, {},
         C::bCompare, &M::bCompareClick},
        {"aCopyToPOI", "bCopy", nullptr, false, nullptr, K::Design, "&Copy to POI", nullptr, S::InputList, noKey,
         {"C", "F5"}, C::bCopy, &M::bCopyClick},
        // The POI pane
        {"aOpenPOI", "bPOI", nullptr, false, nullptr, K::Design, "Open &POI File", nullptr, S::POIList, noKey, {"O"},
         {}, &M::bPOIClick},
        {"aSortPOIOrder", "lSortPOIOrder", nullptr, false, nullptr, K::Design, "Appearance", nullptr, S::POIList,
         noKey, {}, C::lSortPOIOrder, &M::lSortPOIOrderClick},
        {"aSortPOIName", "lSortPOIName", nullptr, false, nullptr, K::Design, "Name", nullptr, S::POIList, noKey, {},
         C::lSortPOIName, &M::lSortPOINameClick},
        {"aAllPOI", "bAllPOI", nullptr, false, nullptr, K::IconButton, "bAllPOI", nullptr, S::POIList, noKey, {},
         C::bAllPOI, &M::bAllPOIClick},
        {"aNonePOI", "bNonePOI", nullptr, false, nullptr, K::IconButton, "bNonePOI", nullptr, S::POIList, noKey, {},
         C::bNonePOI, &M::bNonePOIClick},
        {"aClearPOI", "bClearPOI", nullptr, false, nullptr, K::Design, "Clear POIs", nullptr, S::POIList, noKey, {},
         C::bClearPOI, &M::bClearPOIClick},
        {"aDeletePOIs", "bDelete", nullptr, false, nullptr, K::Design, "Delete POIs", nullptr, S::POIList, noKey,
         {"Del"}, C::bDelete, &M::bDeleteClick},
        {"aSavePOIs", "bSave", nullptr, false, nullptr, K::Design, "Save POIs", nullptr, S::POIList, noKey, {"S"},
         C::bSave, &W::saveAs},
        {"aEditPOIs", "bEditPOI", nullptr, false, nullptr, K::Design, "Edit POIs", nullptr, S::POIList, noKey, {},
         C::bEditPOI, &W::editPOIs},
        {"aInsertPOI", nullptr, nullptr, false, nullptr, K::Own, nullptr, &NewPOIText, S::POIListExact, noKey, {"Ins"},
         {}, &W::newPOI},
        {"aEditPOIRow", nullptr, nullptr, false, nullptr, K::Design, "Edit POIs", nullptr, S::POIListExact, noKey,
         {"Return", "Enter", "F2"}, {}, &W::editCurrentPOI},
        // A row's menu (rowmenu.cpp), of either list; editing and deleting that row only on the POI side
        {"aShowOnMap", nullptr, "mRow", false, nullptr, K::Own, nullptr, &showOnMapText, S::Rows, noKey, {}, {},
         &W::rowShowOnMap},
        {"aOpenWebMap", nullptr, "mRow", false, nullptr, K::Own, nullptr, &openInWebMapText, S::Rows, noKey, {}, {},
         &W::rowOpenInWebMap},
        {"aCopyCoordinates", nullptr, "mRow", false, nullptr, K::Own, nullptr, &copyCoordinatesText, S::Rows, noKey,
         {}, {}, &W::rowCopyCoordinates},
        {"aEditRow", nullptr, "mRow", true, nullptr, K::Own, nullptr, &editRowText, S::POIRows, noKey, {}, {},
         &W::rowEdit},
        {"aDeleteRow", nullptr, "mRow", false, nullptr, K::Own, nullptr, &deleteRowText, S::POIRows, noKey, {}, {},
         &W::rowDelete},
        // The map's menu (mapmenu.cpp); Insert while the map has the focus takes the map's centre
        {"aNewPOIHere", nullptr, "mMap", false, nullptr, K::Own, nullptr, &newPOIHereText, S::Map, noKey, {"Ins"}, {},
         &W::newPOIHere},
        {"aCheckShownPOIs", nullptr, "mMap", false, nullptr, K::Own, nullptr, &checkShownPOIsText, S::Map, noKey, {},
         {}, &W::checkShownPOIs},
    };
    return table;
}

TWindowActions::TWindowActions(const TPlaces& places, TMainState& state, TWindowCommands& commands, TRun run)
    : QObject(places.window), places_(places), state_(state), commands_(commands) {
    std::map<QByteArray, QActionGroup*> choices; // a group of choices for each menu that has some
    for (const TActionRow& row : ActionTable()) {
        QAction* a = places.ownAction ? places.ownAction(row.name) : nullptr;
        if (!a)
            a = new QAction(places.window);
        a->setObjectName(QLatin1StringView(row.name));
        if (row.textKind == TActionTextKind::Design)
            a->setText(QString::fromUtf8(row.textKey)); // the tables translate it
        else
            ExcludeFromTranslation(a); // set by Retranslate
        if (row.icon)
            a->setProperty(kIconProperty, QString(QStringLiteral(":/icons/") + QLatin1StringView(row.icon)));
        if (std::holds_alternative<void (TWindowCommands::*)(bool)>(row.command)) {
            a->setCheckable(true);
        } else if (std::holds_alternative<void (TWindowCommands::*)(const QString&)>(row.command)) {
            a->setCheckable(true);
            a->setData(QString::fromLatin1(row.textKey));
            QActionGroup*& group = choices[row.menu];
            if (!group)
                group = new QActionGroup(this);
            group->addAction(a);
        }
        // A toggle runs on the user's choice (triggered), not whenever its check changes: the map's
        // dock also unchecks its toggle when the window closes, which is no choice to keep.
        connect(a, &QAction::triggered, this, [this, &state, &commands, run, &row](bool checked) {
            const MapCoordinate centre = places_.map->coordinateAt(QRectF(places_.map->rect()).center());
            const TCall call{state, commands, checked, row.textKey, rowMenuAt_, mapMenuAt_.value_or(centre)};
            run([&call, &row] { std::visit(call, row.command); });
        });
        switch (row.scope) {
        case TActionScope::Window: {
            // The platform's own keys first, then the table's, which hold where the platform binds
            // none (a plain window manager).
            QList<QKeySequence> keys = StandardKeys(row.standard, nullptr);
            for (const char* key : row.keys)
                if (const QKeySequence k(QString::fromLatin1(key), QKeySequence::PortableText); !keys.contains(k))
                    keys << k;
            a->setShortcuts(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            if (!row.menu && !keys.isEmpty())
                places.window->addAction(a);
            break;
        }
        case TActionScope::POIListExact:
        case TActionScope::Map: {
            QList<QKeySequence> keys;
            for (const char* key : row.keys)
                keys << QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText);
            a->setShortcuts(keys);
            if (row.scope == TActionScope::Map) {
                a->setShortcutContext(Qt::WidgetShortcut);
                if (!keys.isEmpty())
                    places.map->addAction(a);
                break; // the map's menu shows it as it opens (MapMenu)
            }
            [[fallthrough]];
        }
        case TActionScope::InputList:
        case TActionScope::POIList:
            // A list's keys are its own, so a letter runs the command and goes no further: the
            // list's type-ahead search never sees it.
            a->setShortcutContext(Qt::WidgetShortcut);
            if (!row.keys.empty())
                (row.scope == TActionScope::InputList ? places.inputList : places.poiList)->addAction(a);
            break;
        case TActionScope::Rows:
        case TActionScope::POIRows:
            break; // a row's menu shows them as it opens (RowMenu)
        }
        if (row.menu && row.scope != TActionScope::Rows && row.scope != TActionScope::POIRows &&
            row.scope != TActionScope::Map) {
            QMenu* menu = places.menu(row.menu);
            if (row.apart)
                menu->addSeparator();
            menu->addAction(a);
        }
        QPushButton* b =
            row.button ? places.window->findChild<QPushButton*>(QLatin1StringView(row.button)) : nullptr;
        if (b) {
            // The button shows the action: a click runs it, and it is enabled as the action is.
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
            if (!keysAlways(row)) {
                connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
                b->setEnabled(a->isEnabled());
            }
        }
        actions_.push_back(a);
        buttons_.push_back(b);
    }
    updateListKeys();
}

QAction* TWindowActions::Action(const char* name) const {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (qstrcmp(ActionTable()[i].name, name) == 0)
            return actions_[i];
    return nullptr;
}

void TWindowActions::Retranslate(const QString& language, const std::function<QString(const QString&)>& resource) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        const TActionRow& row = ActionTable()[i];
        QAction* a = actions_[i];
        switch (row.textKind) {
        case TActionTextKind::Design:
        case TActionTextKind::History:
            break; // the tables, or the window from the history
        case TActionTextKind::Resource:
            a->setText(resource(QLatin1StringView(row.textKey)));
            break;
        case TActionTextKind::IconButton:
            a->setText(IconButtonName(QLatin1StringView(row.textKey), language));
            break;
        case TActionTextKind::FileMenu:
            a->setText(FileMenuText(row.textKey, language));
            break;
        case TActionTextKind::Own:
            a->setText(row.ownText(language));
            break;
        case TActionTextKind::Language:
            a->setText(LanguageChoiceText(row.textKey, language));
            a->setChecked(commands_.LanguageChosen(QString::fromLatin1(row.textKey), language));
            break;
        }
    }
    updateListKeys();
}

void TWindowActions::ShowEnabled() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        const TActionRow& row = ActionTable()[i];
        if (!row.enabledAs)
            continue;
        const bool enabled = state_.Enabled(*row.enabledAs);
        if (keysAlways(row))
            buttons_[i]->setEnabled(enabled);
        else
            actions_[i]->setEnabled(enabled);
    }
}

// A list's key counts whatever modifiers are held, as long as a letter stays small; a modifier that
// is a button's mnemonic (Alt+C for "&Copy to POI") stays the button's, so no key means two things.
void TWindowActions::updateListKeys() {
    QList<QKeySequence> taken;
    for (QPushButton* b : places_.window->findChildren<QPushButton*>())
        if (const QKeySequence m = QKeySequence::mnemonic(b->text()); !m.isEmpty())
            taken << m;
    // The window's own keys (Ctrl+O, Ctrl+S from the File menu) are never also a list's: two
    // bindings of one key would leave Qt with an ambiguous shortcut that runs neither.
    for (const QAction* a : places_.window->findChildren<QAction*>())
        if (a->shortcutContext() == Qt::WindowShortcut)
            taken << a->shortcuts();
    const Qt::KeyboardModifiers modifierSets[] = {
        Qt::NoModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier,
        Qt::ControlModifier | Qt::AltModifier, Qt::ControlModifier | Qt::MetaModifier,
        Qt::AltModifier | Qt::MetaModifier, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier};
    for (size_t i = 0; i < actions_.size(); ++i) {
        const TActionRow& row = ActionTable()[i];
        if (row.scope != TActionScope::InputList && row.scope != TActionScope::POIList)
            continue;
        QList<QKeySequence> keys;
        for (const char* key : row.keys) {
            const QKeyCombination base = QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText)[0];
            const bool letter = base.key() >= Qt::Key_A && base.key() <= Qt::Key_Z;
            for (Qt::KeyboardModifiers m : modifierSets) {
                for (bool shift : {false, true}) {
                    if (shift && letter)
                        continue; // a capital letter is not the key
                    const QKeySequence k(QKeyCombination(m | (shift ? Qt::ShiftModifier : Qt::NoModifier), base.key()));
                    if (!taken.contains(k))
                        keys << k;
                }
            }
        }
        actions_[i]->setShortcuts(keys);
    }
}

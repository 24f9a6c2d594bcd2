#include "windowactions.h"

#include "filemenu.h"
#include "iconbuttontexts.h"
#include "langstore.h"
#include "mainstate.h"
#include "tintedicons.h"
#include "windowcommands.h"

#include "duplicatetexts.h"
#include "historytexts.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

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

} // namespace

// name, button, menu, apart, icon, text kind, text key, own text, scope, standard key, keys, enabled as,
// state command, window command
const std::vector<TActionRow>& ActionTable() {
    static const std::vector<TActionRow> table = {
        // File menu (TFileMenu puts the recent files before Quit)
        {"aOpenInput", nullptr, "mFile", false, nullptr, K::FileMenu, "aOpenInput", nullptr, S::Window, noKey, {}, {},
         &M::bOpenClick, nullptr},
        {"aOpenPOIFile", nullptr, "mFile", false, nullptr, K::FileMenu, "aOpenPOIFile", nullptr, S::Window,
         QKeySequence::Open, {"Ctrl+O"}, {}, &M::bPOIClick, nullptr},
        {"aSave", nullptr, "mFile", false, nullptr, K::FileMenu, "aSave", nullptr, S::Window, QKeySequence::Save,
         {"Ctrl+S"}, {}, nullptr, &W::save},
        {"aSaveAs", nullptr, "mFile", false, nullptr, K::FileMenu, "aSaveAs", nullptr, S::Window,
         QKeySequence::SaveAs, {"Ctrl+Shift+S"}, {}, nullptr, &W::saveAs},
        {"aSendDevice", nullptr, "mFile", false, nullptr, K::FileMenu, "aSendDevice", nullptr, S::Window, noKey, {},
         {}, nullptr, &W::sendToDevice},
        {"aQuit", nullptr, "mFile", false, nullptr, K::FileMenu, "aQuit", nullptr, S::Window, QKeySequence::Quit,
         {"Ctrl+Q"}, {}, nullptr, &W::quit},
        // Edit menu
        {"aUndo", nullptr, "mEdit", false, nullptr, K::History, nullptr, nullptr, S::Window, QKeySequence::Undo,
         {"Ctrl+Z"}, {}, nullptr, &W::undo},
        {"aRedo", nullptr, "mEdit", false, nullptr, K::History, nullptr, nullptr, S::Window, QKeySequence::Redo,
         {"Ctrl+Shift+Z", "Ctrl+Y"}, {}, nullptr, &W::redo},
        {"aFind", nullptr, "mEdit", false, nullptr, K::Own, nullptr, &FindText, S::Window, QKeySequence::Find,
         {"Ctrl+F"}, {}, nullptr, &W::find},
        {"aNewPOI", nullptr, "mEdit", true, nullptr, K::Own, nullptr, &NewPOIText, S::Window, noKey, {}, {}, nullptr,
         &W::newPOI},
        {"aFindDuplicates", "bDuplicates", "mEdit", false, nullptr, K::Own, nullptr, &findDuplicatesText, S::Window,
         noKey, {}, C::bDuplicates, nullptr, &W::findDuplicates},
        // About menu
        {"mInfo", nullptr, "mAbout", false, "baseline_info_black", K::Resource, "mInfo", nullptr, S::Window, noKey, {},
         {}, nullptr, &W::showInfo},
        {"mHelp", nullptr, "mAbout", false, "baseline_help_black", K::Resource, "mHelp", nullptr, S::Window, noKey, {},
         {}, nullptr, &W::showHelp},
        {"mNewVersion", nullptr, "mAbout", false, "baseline_fiber_new_black", K::Resource, "mCheck", nullptr, S::Window,
         noKey, {}, {}, nullptr, &W::checkForNewVersion},
        // The input pane
        {"aOpenDump", "bOpen", nullptr, false, nullptr, K::Design, "Open &Dump", nullptr, S::InputList, noKey, {"O"},
         {}, &M::bOpenClick, nullptr},
        {"aSortJSONOrder", "bSortJSONOrder", nullptr, false, nullptr, K::Design, "Appearance", nullptr, S::InputList,
         noKey, {}, C::bSortJSONOrder, &M::bSortJSONOrderClick, nullptr},
        {"aSortJSONName", "bSortJSONName", nullptr, false, nullptr, K::Design, "Name", nullptr, S::InputList, noKey,
         {}, C::bSortJSONName, &M::bSortJSONNameClick, nullptr},
        {"aAllJSON", "bAllJSON", nullptr, false, nullptr, K::IconButton, "bAllJSON", nullptr, S::InputList, noKey, {},
         C::bAllJSON, &M::bAllJSONClick, nullptr},
        {"aNoneJSON", "bNoneJSON", nullptr, false, nullptr, K::IconButton, "bNoneJSON", nullptr, S::InputList, noKey,
         {}, C::bNoneJSON, &M::bNoneJSONClick, nullptr},
        {"aCompare", "bCompare", nullptr, false, nullptr, K::Design, "Compare", nullptr, S::InputList, noKey, {},
         C::bCompare, &M::bCompareClick, nullptr},
        {"aCopyToPOI", "bCopy", nullptr, false, nullptr, K::Design, "&Copy to POI", nullptr, S::InputList, noKey,
         {"C", "F5"}, C::bCopy, &M::bCopyClick, nullptr},
        // The POI pane
        {"aOpenPOI", "bPOI", nullptr, false, nullptr, K::Design, "Open &POI File", nullptr, S::POIList, noKey, {"O"},
         {}, &M::bPOIClick, nullptr},
        {"aSortPOIOrder", "lSortPOIOrder", nullptr, false, nullptr, K::Design, "Appearance", nullptr, S::POIList,
         noKey, {}, C::lSortPOIOrder, &M::lSortPOIOrderClick, nullptr},
        {"aSortPOIName", "lSortPOIName", nullptr, false, nullptr, K::Design, "Name", nullptr, S::POIList, noKey, {},
         C::lSortPOIName, &M::lSortPOINameClick, nullptr},
        {"aAllPOI", "bAllPOI", nullptr, false, nullptr, K::IconButton, "bAllPOI", nullptr, S::POIList, noKey, {},
         C::bAllPOI, &M::bAllPOIClick, nullptr},
        {"aNonePOI", "bNonePOI", nullptr, false, nullptr, K::IconButton, "bNonePOI", nullptr, S::POIList, noKey, {},
         C::bNonePOI, &M::bNonePOIClick, nullptr},
        {"aClearPOI", "bClearPOI", nullptr, false, nullptr, K::Design, "Clear POIs", nullptr, S::POIList, noKey, {},
         C::bClearPOI, &M::bClearPOIClick, nullptr},
        {"aDeletePOIs", "bDelete", nullptr, false, nullptr, K::Design, "Delete POIs", nullptr, S::POIList, noKey,
         {"Del"}, C::bDelete, &M::bDeleteClick, nullptr},
        {"aSavePOIs", "bSave", nullptr, false, nullptr, K::Design, "Save POIs", nullptr, S::POIList, noKey, {"S"},
         C::bSave, nullptr, &W::saveAs},
        {"aEditPOIs", "bEditPOI", nullptr, false, nullptr, K::Design, "Edit POIs", nullptr, S::POIList, noKey, {},
         C::bEditPOI, nullptr, &W::editPOIs},
        {"aInsertPOI", nullptr, nullptr, false, nullptr, K::Own, nullptr, &NewPOIText, S::POIListExact, noKey, {"Ins"},
         {}, nullptr, &W::newPOI},
        {"aEditPOIRow", nullptr, nullptr, false, nullptr, K::Design, "Edit POIs", nullptr, S::POIListExact, noKey,
         {"Return", "Enter", "F2"}, {}, nullptr, &W::editCurrentPOI},
    };
    return table;
}

TWindowActions::TWindowActions(const TPlaces& places, TMainState& state, TWindowCommands& commands, TRun run)
    : QObject(places.window), places_(places), state_(state) {
    for (const TActionRow& row : ActionTable()) {
        auto* a = new QAction(places.window);
        a->setObjectName(QLatin1StringView(row.name));
        if (row.textKind == TActionTextKind::Design)
            a->setText(QString::fromUtf8(row.textKey)); // the tables translate it
        else
            ExcludeFromTranslation(a); // set by Retranslate
        if (row.icon)
            a->setProperty(kIconProperty, QString(QStringLiteral(":/icons/") + QLatin1StringView(row.icon)));
        connect(a, &QAction::triggered, this, [&state, &commands, run, &row] {
            run([&state, &commands, &row] { row.stateCommand ? (state.*row.stateCommand)() : (commands.*row.windowCommand)(); });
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
        case TActionScope::POIListExact: {
            QList<QKeySequence> keys;
            for (const char* key : row.keys)
                keys << QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText);
            a->setShortcuts(keys);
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
        }
        if (row.menu) {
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

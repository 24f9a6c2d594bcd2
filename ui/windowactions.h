#pragma once

#include "controls.h"
#include "mappoints.h"
#include "windowcommands.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class QAbstractItemView;
class MapView;
class TMainState;

// Where an action works. Keys: anywhere in the window, or only while one list has the focus; a
// command without keys is reached by its button or menu entry alone. A list's keys count with any
// modifier held (see TWindowActions); POIListExact keys only as they are. Rows and POIRows are the
// entries of a row's own menu (right click or the menu key), of either list or of the POI list only.
// Map entries are those of the map's own menu, their keys working while the map has the focus.
enum class TActionScope { Window, InputList, POIList, POIListExact, Rows, POIRows, Map };

// How an action's text is found in the window's language.
enum class TActionTextKind {
    Design,     // a design text that the translation tables translate (the button's own)
    Resource,   // the value of a table key (Getressource)
    IconButton, // the name an icon-only button says in its tooltip (IconButtonName of `key`)
    FileMenu,   // a text of the File menu (FileMenuText of `key`)
    Own,        // a text of its own, kept apart from the tables
    History,    // set by the window from the history's state (Undo, Redo)
    Language,   // the language `key` names ("de", "en", "fr"; empty: the system's), by its own name
};

// What an action runs; what the command takes says what kind of action it is.
using TActionCommand = std::variant<
    void (TMainState::*)(),                      // a command of the state
    void (TWindowCommands::*)(),                 // one that opens a dialog or works on the window
    void (TWindowCommands::*)(bool on),          // a toggle: checkable, given its new state
    void (TWindowCommands::*)(const QString& choice), // one of its menu's choices: checkable, one at a
                                                      // time, given the row's text key
    void (TWindowCommands::*)(TListRow at),      // an entry of a row's menu, given that row
    void (TWindowCommands::*)(MapCoordinate at)>; // an entry of the map's menu, given the place it
                                                  // was opened on (its key: the map's centre)

// One command of the window: the action's name, its text, its keys and where they work, when it is
// enabled, and what it runs. Its button and its menu entries show this same action, so its keys and
// its enabled state are set once, here.
struct TActionRow {
    const char* name;       // the QAction's object name
    const char* button;     // the pane button that shows it; nullptr for none
    const char* menu;       // the menu that shows it ("mFile", "mEdit", "mView", "mLanguage", "mAbout",
                            // "mRow", a row's menu, or "mMap", the map's); nullptr for none
    bool apart;             // a separator before it in its menu
    const char* icon;       // the menu entry's icon (a resource of icons.qrc); nullptr for none
    TActionTextKind textKind;
    const char* textKey;    // the design text, table key, button name or language its kind needs
    QString (*ownText)(const QString& language); // for TActionTextKind::Own
    TActionScope scope;
    QKeySequence::StandardKey standard; // the platform's keys first (UnknownKey for none)
    std::vector<const char*> keys;      // then these, in QKeySequence's portable form
    std::optional<TControl> enabledAs;  // enabled as that control is; always enabled without one (a
                                        // list's key is always enabled, its button follows the rule)
    TActionCommand command;
};

// Every command of the window, buttons, menus and keys alike, in the order the menus show them.
const std::vector<TActionRow>& ActionTable();

// The actions of the table made for a window: each runs its command through `run` (which reports an
// error and shows the state), sits in its menu and on its button, and has its keys where its scope
// says. A list's letter keys work with any modifier held, as long as the letter stays small, except
// where that would take a button's mnemonic or a window key.
class TWindowActions : public QObject {
    Q_OBJECT
public:
    using TRun = std::function<void(const std::function<void()>&)>;
    struct TPlaces {
        QWidget* window;
        QWidget* inputList;
        QWidget* poiList;
        MapView* map;
        std::function<QMenu*(const char* name)> menu;
        // An action a widget keeps of its own for a row (the map dock's toggle, which Qt keeps in
        // step with the dock); nullptr where the table makes the action.
        std::function<QAction*(const char* name)> ownAction;
    };
    TWindowActions(const TPlaces& places, TMainState& state, TWindowCommands& commands, TRun run);

    QAction* Action(const char* name) const;
    // Texts in the window's language, with `resource` for the table's keys, the check of the chosen
    // language, and the list keys again (the translated buttons' mnemonics may have changed).
    void Retranslate(const QString& language, const std::function<QString(const QString&)>& resource);
    // The enabled states, from the state's rules.
    void ShowEnabled();

    // A row's own menu for `row` of the input or the POI list (rowmenu.cpp): the table's row-menu
    // entries, whose commands then take that row; nullptr for a row that is not there.
    QMenu* RowMenu(bool poiSide, int row);
    // That menu at the row under `position` of `list`, or under the menu key at the current row.
    void ShowRowMenu(bool poiSide, QAbstractItemView* list, const QPoint& position);
    // The map's own menu (mapmenu.cpp) for the place under `position` of the map: the table's map
    // entries, whose commands then take that place.
    QMenu* MapMenu(const QPoint& position);
    // That menu, shown at `position` (right click, or the menu key at the map's centre).
    void ShowMapMenu(const QPoint& position);

private:
    void updateListKeys();

    TPlaces places_;
    TMainState& state_;
    TWindowCommands& commands_;
    std::vector<QAction*> actions_; // by table row
    std::vector<QPushButton*> buttons_;
    TListRow rowMenuAt_{false, -1}; // the row the last row's menu was opened on
    // The place the map's menu is open on; none once it is gone, when its key takes the centre.
    std::optional<MapCoordinate> mapMenuAt_;
};

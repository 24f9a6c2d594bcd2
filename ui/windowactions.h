#pragma once

#include "controls.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class TMainState;
class TWindowCommands;

// Where an action's keys work: anywhere in the window, or only while one list has the focus; a
// command without keys is reached by its button or menu entry alone.
// A list's keys count with any modifier held (see TWindowActions); POIListExact keys only as they are.
enum class TActionScope { Window, InputList, POIList, POIListExact };

// How an action's text is found in the window's language.
enum class TActionTextKind {
    Design,     // a design text that the translation tables translate (the button's own)
    Resource,   // the value of a table key (Getressource)
    IconButton, // the name an icon-only button says in its tooltip (IconButtonName of `key`)
    FileMenu,   // a text of the File menu (FileMenuText of `key`)
    Own,        // a text of its own, kept apart from the tables
    History,    // set by the window from the history's state (Undo, Redo)
};

// One command of the window: the action's name, its text, its keys and where they work, when it is
// enabled, and what it runs. Its button and its menu entry show this same action, so its keys and its
// enabled state are set once, here.
struct TActionRow {
    const char* name;       // the QAction's object name
    const char* button;     // the pane button that shows it; nullptr for none
    const char* menu;       // the menu that shows it ("mFile", "mEdit", "mAbout"); nullptr for none
    bool apart;             // a separator before it in its menu
    const char* icon;       // the menu entry's icon (a resource of icons.qrc); nullptr for none
    TActionTextKind textKind;
    const char* textKey;    // the design text, table key or button name its kind needs
    QString (*ownText)(const QString& language); // for TActionTextKind::Own
    TActionScope scope;
    QKeySequence::StandardKey standard; // the platform's keys first (UnknownKey for none)
    std::vector<const char*> keys;      // then these, in QKeySequence's portable form
    std::optional<TControl> enabledAs;  // enabled as that control is; always enabled without one (a
                                        // list's key is always enabled, its button follows the rule)
    void (TMainState::*stateCommand)(); // the command: one of the state's,
    void (TWindowCommands::*windowCommand)(); // or one that opens a dialog or works on the window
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
        std::function<QMenu*(const char* name)> menu;
    };
    TWindowActions(const TPlaces& places, TMainState& state, TWindowCommands& commands, TRun run);

    QAction* Action(const char* name) const;
    // Texts in the window's language, with `resource` for the table's keys, and the list keys again
    // (the translated buttons' mnemonics may have changed).
    void Retranslate(const QString& language, const std::function<QString(const QString&)>& resource);
    // The enabled states, from the state's rules.
    void ShowEnabled();

private:
    void updateListKeys();

    TPlaces places_;
    TMainState& state_;
    std::vector<QAction*> actions_; // by table row
    std::vector<QPushButton*> buttons_;
};

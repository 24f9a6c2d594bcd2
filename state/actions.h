#pragma once

#include <vector>

// The commands the window offers as actions, besides its buttons: each list's keys and the
// history's steps back and forth.
enum class TAction { OpenDump, CopyToPOI, OpenPOI, SavePOIs, DeletePOIs, Undo, Redo, Find };

// Where an action's keys work: anywhere in the window, or only while one list has the focus.
enum class TActionScope { Window, InputList, POIList };

struct TActionRow {
    TAction id;
    const char* name;    // the action's object name
    TActionScope scope;
    const char* textKey; // the design text it shares with its button, translated by the table; nullptr
                         // for the history's texts, which are kept apart
    std::vector<const char*> keys; // in QKeySequence's portable form
    // A list's key: it works with any modifier held, as long as a letter stays small (no Shift).
    bool anyModifier;
};

// Every action, in one table: the keys of the lists and of the Edit menu.
const std::vector<TActionRow>& ActionTable();
const TActionRow& ActionRow(TAction id);

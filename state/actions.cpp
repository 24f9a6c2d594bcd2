/*
 * Holds the window's commands in one fixed table and finds a command's row by its id.
 */
#include "actions.h"

const std::vector<TActionRow>& ActionTable() {
    // Built at the first call and kept until the program ends, so references to rows stay valid.
    // "O" stands in two rows, which only their different scopes keep apart.
    static const std::vector<TActionRow> table = {
        {TAction::OpenDump, "aOpenDump", TActionScope::InputList, "Open &Dump", {"O"}, true},
        {TAction::CopyToPOI, "aCopyToPOI", TActionScope::InputList, "&Copy to POI", {"C", "F5"}, true},
        {TAction::OpenPOI, "aOpenPOI", TActionScope::POIList, "Open &POI File", {"O"}, true},
        {TAction::SavePOIs, "aSavePOIs", TActionScope::POIList, "Save POIs", {"S"}, true},
        {TAction::DeletePOIs, "aDeletePOIs", TActionScope::POIList, "Delete POIs", {"Del"}, true},
        {TAction::Undo, "aUndo", TActionScope::Window, nullptr, {"Ctrl+Z"}, false},
        {TAction::Redo, "aRedo", TActionScope::Window, nullptr, {"Ctrl+Shift+Z", "Ctrl+Y"}, false},
        {TAction::Find, "aFind", TActionScope::Window, nullptr, {"Ctrl+F"}, false},
    };
    return table;
}

const TActionRow& ActionRow(TAction id) {
    // The first match wins; a second row with the same id would never be found.
    for (const TActionRow& row : ActionTable())
        if (row.id == id)
            return row;
    return ActionTable().front(); // every id has a row; the table test holds it to that
}

#pragma once

#include "checklist.h"
#include "controls.h"
#include "dialogs.h"
#include "duplicates.h"
#include "poidata.h"
#include "poiedits.h"
#include "severalfiles.h"
#include "sourcefiles.h"

#include <QDateTime>
#include <QString>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The text of an error for the error report: a PinmarqError's own, or what the exception says.
QString ErrorText(const std::exception& e);

// One side of the window: a visual list, its records (absent until a file is opened there, or on
// the POI side until a list is created by copying), and what the pane shows about them.
struct TSide {
    TCheckList list;
    std::unique_ptr<TPOIList> records;
    bool loaded = false;
    QString label;                    // lOpen / lPOI: the path of the side's file
    TSourceFiles sources;             // the files, where the list was read from several at once
    QString count = QStringLiteral("0"); // lcJSON / lcPOI
    bool orderPressed = false;        // the pane's "Appearance" toggle
    bool namePressed = false;         // the pane's "Name" toggle
    // Counts the lists this side has shown, so that a step taken back can tell whether the list it
    // changed is still there.
    int generation = 0;
    // A code page the names of the OV2 file opened here read better in, offered to the user; 0 for
    // none (SuggestedCodePage). The window clears it when the user chooses a page.
    int suggestedCodePage = 0;

    // Drops the records and puts a new, empty list in their place, shown by the list.
    void renewRecords();
    // The count, or "shown / total" while a filter is on.
    void setCount();
    // Shows only the entries that contain `text` (TCheckList::setFilter), and counts them.
    void setFilter(const QString& text);
    // Sorts the list by its mode: by name, or in the order the entries were loaded or added.
    void sort();
    // The list in load order, its "Appearance" toggle pressed.
    void pressOrder();
};

class TDuplicateSearch;

// What the edit button does with the checked POIs.
enum class TEditChoice { Nothing, SinglePOI, Rename };

// The window's state and its commands, without widgets: both sides, the loaded flags, the enabled
// state of the controls, the sort toggles, the labels and the history of changes to the POI list.
// The window binds its widgets to this and shows what it holds after every command; messages and
// file choosers come in through interfaces.
//
// Method names are those of the window's handlers. Asking comes first; every change to the POI
// list is then one undoable step on `History`. Commands let errors they do not handle escape; the
// window reports them.
class TMainState {
public:
    TMainState(TMessages& messages, TFileChooser& files);

    TSide Dump; // the input side: lvJson
    TSide POI;  // the POI side: lvPOI
    TOptions Options;
    // Every change to the POI list since it was opened; its clean state is the list as last opened
    // or saved.
    QUndoStack History;
    // The moment a GPX file is stamped with.
    std::function<QDateTime()> Now;
    // The window's language ("de", "en", "fr"), for the texts that are not in the translation tables.
    QString Language = QStringLiteral("en");
    // Told of every file a side has read (for the recent files).
    std::function<void(const QString& fileName, bool poiSide)> Opened;
    // Makes the listener of one save's progress (the window's progress dialog, whose Cancel throws
    // TSaveCancelled); what it holds goes with the save. A cancelled save leaves the file and the
    // list's unsaved state as they were.
    std::function<std::function<void(int written, int total)>()> SaveProgress;
    // Runs the reading of an open, which touches nothing of this state, and gives its result; none
    // when the user cancelled it, which leaves the side as it was. The window runs it beside its
    // own thread with a progress dialog; by default it runs here and now.
    using TRead = std::function<TSeveralRead()>;
    std::function<std::optional<TSeveralRead>(const TRead& read)> RunRead;

    // The POI list holds changes that were not saved.
    bool POIChanged() const { return POI.records && !History.isClean(); }

    bool Enabled(TControl control) const { return enabled_[size_t(control)]; }

    // The state a window starts in, before anything is loaded.
    void FormCreate();

    // Open commands: the file dialog, then the file.
    void bOpenClick();
    void bPOIClick();
    // The open commands after their dialog.
    void OpenDumpFile(const QString& fileName);
    void OpenPOIFile(const QString& fileName);
    // Opens a file on the POI side without the dialog (a dropped file): asks first, as the button does.
    void AskAndOpenPOIFile(const QString& fileName);

    // Several files chosen or dropped together, read as one list in their order; one file opens as
    // above. A list read from several files has no file of its own (no label): Save asks for one.
    void OpenDumpFiles(const QStringList& files);
    void OpenPOIFiles(const QStringList& files);
    void AskAndOpenPOIFiles(const QStringList& files);

    // The find fields: eFindJSON, eFindPOI.
    void eFindJSONChange(const QString& text) { Dump.setFilter(text); }
    void eFindPOIChange(const QString& text) { POI.setFilter(text); }

    // The code page drop-downs: the input list's names read in another page; on the POI side one
    // step of the history.
    void cbCodePageJSONChange(int codePage);
    void cbCodePagePOIChange(int codePage);

    void bAllJSONClick();
    void bNoneJSONClick();
    void bAllPOIClick();
    void bNonePOIClick();
    void bCompareClick() { CompareLists(); }
    void CompareLists();
    void bCopyClick();
    void bDeleteClick();
    void bClearPOIClick();

    void bSortJSONOrderClick();
    void bSortJSONNameClick();
    void lSortPOIOrderClick();
    void lSortPOINameClick();

    // Saves the POI list; true when it was written.
    bool bSaveClick();
    // Saves the POI list to the file it was opened from or last saved to, without the dialog where
    // that file's kind can be written; otherwise as bSaveClick.
    bool SaveToCurrentFile();

    // Which dialog the edit button opens for the checked POIs.
    TEditChoice EditChoice() const;
    // Edits the first checked POI: `dialog` gets its fields and returns true when they were
    // confirmed; then the record takes them and the list is sorted again.
    void EditSinglePOI(const std::function<bool(TPOIFields&)>& dialog);
    // Edits the POI in `row` of the POI list, checked or not, as EditSinglePOI does (a row's own menu,
    // Return, F2 or a double-click).
    void EditPOIAt(int row, const std::function<bool(TPOIFields&)>& dialog);
    // Deletes the POI at `row` alone, after the usual question.
    void DeletePOIAt(int row);
    // Adds a POI: `dialog` gets `start` (empty fields at 0, 0 by default; a place picked on the map)
    // and returns true when they were confirmed; the POI goes to the end of the list, checked, as
    // one step.
    void NewPOI(const std::function<bool(TPOIFields&)>& dialog, const TPOIFields& start = {});
    // Puts the POI in `row` of the POI list at another place (units of 1e-5 degree), as one step
    // that edits that POI: a point dragged on the map, or moved there by a key.
    void MovePOIAt(int row, qint64 long_, qint64 lat);
    // The list whose entries a box on the map checks: the POI list, or the input list while the
    // POI list has no entries to show.
    TSide& MapCheckSide();
    // Checks the shown entries among `rows` of `side` and unchecks its other shown entries; with
    // `add` the others keep their checks. Like every check, not a step of the history.
    void CheckOnly(TSide& side, const std::vector<int>& rows, bool add);
    // Renames the checked POIs by the pattern and sorts the list again.
    void ChangeNames(const QString& pattern);

    // Finding duplicates (duplicatesearch.cpp): `dialog` gets the rule last used and a search over
    // the POIs the list shows, which counts what a rule finds, and returns true with the rule
    // confirmed; then exactly the duplicates among those POIs are checked. Like every check, not a
    // step of the history.
    using TDuplicatesDialog = std::function<bool(TDuplicateRule& rule, TDuplicateSearch& search)>;
    void bDuplicatesClick(const TDuplicatesDialog& dialog);
    TDuplicateRule DuplicateRule;

    // Whether the window may close: asks to save unsaved changes first, and saves when told to.
    bool CanClose();
    // Whether work on the POI list may be replaced: the same question as closing, then the one
    // about replacing the list. False leaves everything as it is.
    bool ConfirmReplacePOIList();

    void EnableButtons();

    static TFileDialogSpec DumpOpenDialog();
    static TFileDialogSpec POIOpenDialog();
    static TFileDialogSpec POISaveDialog();

private:
    void forgetUnreadFile(TSide& side);
    // Opens files on a side as one list, each with the reader its extension selects; every file that
    // cannot be read is reported, and the others are still read.
    void openFiles(TSide& side, const QStringList& files, bool poiSide);
    void sortBy(TSide& side, bool byName);
    bool saveTo(const QString& file);

    TMessages& messages_;
    TFileChooser& files_;
    std::array<bool, ControlCount> enabled_{};
};

#pragma once

#include "checklist.h"
#include "dialogs.h"
#include "poidata.h"
#include "poiedits.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>

// The text of an error for the error report: a PinmarqError's own, or what the exception says.
QString ErrorText(const std::exception& e);

// One side of the window: a visual list, its records (absent until a file is opened there, or on
// the POI side until a list is created by copying), and what the pane shows about them.
struct TSide {
    TCheckList list;
    std::unique_ptr<TPOIList> records;
    bool loaded = false;
    QString label;                    // lOpen / lPOI: the path of the side's file
    QString count = QStringLiteral("0"); // lcJSON / lcPOI
    bool orderPressed = false;        // the pane's "Appearance" toggle
    bool namePressed = false;         // the pane's "Name" toggle

    // Drops the records and puts a new, empty list in their place, shown by the list.
    void renewRecords();
};

// The window's state and its commands, without widgets: both sides, the loaded flags, the enabled
// state of the controls, the sort toggles and the labels. The window binds its widgets to this and
// shows what it holds after every command; messages and file choosers come in through interfaces.
//
// Method names are those of the window's handlers. Commands let errors they do not handle escape;
// the window reports them.
class TMainState {
public:
    TMainState(TMessages& messages, TFileChooser& files);

    TSide Dump; // the input side: lvJson
    TSide POI;  // the POI side: lvPOI
    TOptions Options;
    // The POI list holds changes that were not saved: copied, deleted, edited or renamed POIs since
    // it was loaded, created or last saved.
    bool POIChanged = false;
    // The moment a GPX file is stamped with.
    std::function<QDateTime()> Now;

    // Enabled state of the controls that EnableButtons sets, by control name; the design state
    // until the first call.
    bool Enabled(const QString& control) const;
    const std::map<QString, bool>& EnabledStates() const { return enabled_; }

    // Open commands: the file dialog, then the file.
    void bOpenClick();
    void bPOIClick();
    // The open commands after their dialog.
    void OpenDumpFile(const QString& fileName);
    void OpenPOIFile(const QString& fileName);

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
    void Sort(TSide& side);

    void bSaveClick();

    // Edits the first checked POI: `dialog` gets its fields and returns true when they were
    // confirmed; then the record takes them and the list is sorted again.
    void EditSinglePOI(const std::function<bool(TPOIFields&)>& dialog);
    // Renames the checked POIs by the pattern and sorts the list again.
    void ChangeNames(const QString& pattern);

    void EnableButtons();

    static TFileDialogSpec DumpOpenDialog();
    static TFileDialogSpec POIOpenDialog();
    static TFileDialogSpec POISaveDialog();

private:
    // Reads the file into the side with the reader its extension selects; a reader's error is
    // reported and counts as a failed load. False also for an extension without a reader.
    bool load(TSide& side, const QString& fileName, bool poiSide);
    void setCount(TSide& side) { side.count = QString::number(side.list.Count()); }
    void pressOrder(TSide& side);
    void sortBy(TSide& side, bool byName);

    TMessages& messages_;
    TFileChooser& files_;
    std::map<QString, bool> enabled_;
};

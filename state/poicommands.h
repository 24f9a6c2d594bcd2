#pragma once

#include "checklist.h"
#include "historytexts.h"
#include "poidata.h"
#include "poiedits.h"
#include "sourcefiles.h"

#include <QUndoCommand>
#include <memory>
#include <optional>
#include <vector>

struct TSide;

// A change to the POI list as one step of the window's history. Each step does its work in redo()
// and takes it back in undo(), keeping only what it needs to go back; asking the user is done
// before a step is made. A step whose work turns out empty makes itself obsolete, so that the
// history never holds "nothing changed". A step changes the POI side's document (its records and
// list) and nothing else: the count and the enabled controls follow from the history's moves
// (TMainState).
class TPOIStep : public QUndoCommand {
public:
    TStepKind Kind() const { return kind_; }
    int Count() const { return count_; }
    // The step's text in a language, for the Edit menu.
    QString Text(const QString& language) const { return StepText(kind_, count_, language); }

protected:
    TPOIStep(TSide& poi, TStepKind kind);
    void setCount(int count);

    TSide& poi_;

private:
    TStepKind kind_;
    int count_ = 0;
};

// What the sort after an edit changed in the list's order: the tags of the rows between `first`
// and the last row that moved, before and after.
struct TOrderChange {
    int first = 0;
    std::vector<int> before;
    std::vector<int> after;

    // Sorts the side by its mode and notes what moved.
    static TOrderChange SortNoting(TSide& side);
};

// Reads the POI list's names in another code page; the bytes stay as they are.
class TCodePageStep : public TPOIStep {
public:
    TCodePageStep(TSide& poi, int codePage);
    void redo() override;
    void undo() override;

private:
    int before_ = 0;
    int after_;
};

// What a step that appends entries to the POI list keeps to go back: where they start, their records
// while the step is undone, and the list itself where the step created it (so that a redo finds the
// records' storage again).
class TAppendedEntries {
public:
    // Before appending: notes the list as it is the first time, and creates it where there is none.
    void prepare(TSide& poi, bool firstTime);
    // Takes the entries back, and the list where it was created.
    void takeBack(TSide& poi);
    // Puts the records taken back into the list again.
    void putBack(TSide& poi);
    int first = 0; // the first appended record's index

private:
    bool created_ = false;
    bool loadedBefore_ = false;
    std::optional<TPOIList::Taken> records_;
    std::unique_ptr<TPOIList> createdList_;
};

// Copies the checked entries of the input list to the end of the POI list, unchecked, and
// unchecks them in the input list; creates the POI list when there is none.
class TCopyStep : public TPOIStep {
public:
    TCopyStep(TSide& dump, TSide& poi) : TPOIStep(poi, TStepKind::Copy), dump_(dump) {}
    void redo() override;
    void undo() override;

private:
    void setDumpChecks(bool checked);
    // A copied entry's name or id (`name` false) in the POI list's page.
    QByteArray convertedText(QByteArrayView bytes, int row, bool name) const;

    TSide& dump_;
    bool done_ = false;
    bool created_ = false;
    TAppendedEntries appended_;
    bool orderPressed_ = false, namePressed_ = false;
    int sortMode_ = 0;
    int dumpGeneration_ = 0;
    std::vector<int> uncheckedTags_; // input entries whose check mark the copy cleared
    int copied_ = 0;
    std::vector<std::pair<int, TCheckList::OwnTexts>> own_; // texts of their own, by copied record
};

// Removes the checked POIs.
class TDeleteStep : public TPOIStep {
public:
    explicit TDeleteStep(TSide& poi) : TPOIStep(poi, TStepKind::Delete) {}
    // Removes the POI of record `tag` alone, checked or not.
    TDeleteStep(TSide& poi, int tag) : TPOIStep(poi, TStepKind::Delete), only_(tag) {}
    void redo() override;
    void undo() override;

private:
    bool counted_ = false;
    int only_ = -1;
    std::vector<bool> remove_; // by record index
    std::optional<TPOIList::Taken> records_;
    std::optional<TCheckList::TakenRows> rows_;
    TSourceFiles sources_; // before the deletion renumbered the records
};

// Drops the whole POI list.
class TClearStep : public TPOIStep {
public:
    explicit TClearStep(TSide& poi) : TPOIStep(poi, TStepKind::Clear) {}
    void redo() override;
    void undo() override;

private:
    std::unique_ptr<TPOIList> records_;
    std::optional<TCheckList::TakenRows> rows_;
    QString label_;
    TSourceFiles sources_;
    bool loaded_ = false, orderPressed_ = false, namePressed_ = false;
    int sortMode_ = 0;
};

// New texts or coordinates for some records: the single-POI edit and the batch rename. Each
// record's strings, coordinates and texts of its own before and after.
class TRecordsStep : public TPOIStep {
public:
    struct Entry {
        QByteArray name, id;
        qint64 long_ = 0, lat = 0;
        std::optional<TCheckList::OwnTexts> own;
        bool operator==(const Entry&) const = default;
    };
    struct Change {
        int tag;
        Entry before, after;
    };
    // `changes` unchanged entries are dropped; an empty step is obsolete.
    TRecordsStep(TSide& poi, TStepKind kind, std::vector<Change> changes);
    void redo() override;
    void undo() override;

    // What a record and its row hold now.
    static Entry EntryOf(const TSide& side, int tag, int row);

private:
    void apply(bool after);

    std::vector<Change> changes_;
    bool sorted_ = false;
    TOrderChange order_;
};

// Appends a new POI to the POI list, checked; creates the list when there is none.
class TNewPOIStep : public TPOIStep {
public:
    // `fields` as the dialog confirmed them.
    TNewPOIStep(TSide& poi, const TPOIFields& fields);
    void redo() override;
    void undo() override;

private:
    TStoredFields stored_;
    std::optional<TCheckList::OwnTexts> own_;
    bool done_ = false;
    TAppendedEntries appended_;
};

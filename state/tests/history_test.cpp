// Every change to the POI list is one step of the history: undone, the window is as before it; redone,
// as after it. Views (checks, sorts, the comparison) are not steps.
#include "codepage.h"
#include "codepageloss.h"
#include "codepagenames.h"
#include "historytexts.h"
#include "mainstate.h"
#include "ov2reader.h"
#include "ov2writer.h"
#include "poicommands.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "state_fixture.h"
#include "unsavedchanges.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Everything the window shows of its state, and the bytes a save would write.
struct Shown {
    struct Side {
        QStringList rows; // text|detail|+ or -, in display order
        std::vector<int> tags;
        QByteArray saved; // the records as an OV2 file; empty without records
        bool records = false;
        bool loaded = false;
        QString label, count;
        bool orderPressed = false, namePressed = false;
        int sortMode = 0;
        bool operator==(const Side&) const = default;
    };
    Side dump, poi;
    std::vector<bool> enabled;
    bool changed = false;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown::Side& s) {
    return os << s.rows.join(u' ').toStdString() << " [" << s.label.toStdString() << " " << s.count.toStdString()
              << (s.loaded ? " loaded" : "") << (s.orderPressed ? " order" : "") << (s.namePressed ? " name" : "")
              << " mode " << s.sortMode << " " << s.saved.size() << " bytes]";
}
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "input: " << s.dump << "\npoi: " << s.poi << (s.changed ? "\nchanged" : "");
}

Shown::Side shownSide(const TSide& side) {
    Shown::Side s;
    for (int row = 0; row < side.list.Count(); ++row)
        s.rows << side.list.TextAt(row) + u'|' + side.list.DetailAt(row) + (side.list.CheckedAt(row) ? u'+' : u'-') +
                      (side.list.ShownAt(row) ? QString() : QStringLiteral("hidden"));
    s.tags = side.list.Tags();
    s.records = bool(side.records);
    if (side.records && !side.records->IsEmpty())
        s.saved = OV2Bytes(*side.records, POIBounds(*side.records), TOptions{});
    s.loaded = side.loaded;
    s.label = side.label;
    s.count = side.count;
    s.orderPressed = side.orderPressed;
    s.namePressed = side.namePressed;
    s.sortMode = side.list.SortMode();
    return s;
}

struct Window : TStateFixture {
    Shown shown() const {
        Shown out{shownSide(s.Dump), shownSide(s.POI), {}, s.POIChanged()};
        for (size_t i = 0; i < ControlCount; ++i)
            out.enabled.push_back(s.Enabled(TControl(i)));
        return out;
    }
    // Opens a download-like input list of these names and ids, as the open command leaves it.
    void input(const std::vector<std::pair<QString, QString>>& entries) {
        const QString file = dir.path(QStringLiteral("in.gpx"));
        QByteArray gpx = "<gpx><author>Pinmarq</author>";
        int i = 0;
        for (const auto& [name, id] : entries) {
            ++i;
            gpx += "<wpt lat=\"" + QByteArray::number(i) + "\" lon=\"" + QByteArray::number(-i) + "\"><name>" +
                   name.toUtf8() + "</name><cmt>" + id.toUtf8() + "</cmt></wpt>";
        }
        dir.write(QStringLiteral("in.gpx"), gpx + "</gpx>");
        s.OpenDumpFile(file);
    }
};

const QString names[] = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QString(),
                         QString::fromUtf16(u"Łódź"), QStringLiteral("Caf\u00e9")};
const QString ids[] = {QString(), QString(), QStringLiteral("1"), QStringLiteral("2")};
const QString finds[] = {QString(), QStringLiteral("a"), QString::fromUtf16(u"ł"), QStringLiteral("CAFE"),
                         QStringLiteral("1")};
const QString patterns[] = {QStringLiteral("*"), QStringLiteral("x *"), QStringLiteral("**"),
                            QString::fromUtf16(u"Ł*"), QString()};

// One random view: checks (also by a box on the map), sorts, the comparison. None of them is a step.
void randomView(Window& w, QRandomGenerator& random) {
    switch (random.bounded(9)) {
    case 0:
        w.s.bSortJSONNameClick();
        break;
    case 1:
        w.s.lSortPOINameClick();
        break;
    case 2:
        w.s.lSortPOIOrderClick();
        break;
    case 3:
        w.s.CompareLists();
        break;
    case 4:
        w.s.bAllPOIClick();
        break;
    case 5:
        w.s.eFindJSONChange(finds[random.bounded(int(std::size(finds)))]);
        w.s.eFindPOIChange(finds[random.bounded(int(std::size(finds)))]);
        break;
    case 6: {
        TSide& side = w.s.MapCheckSide();
        std::vector<int> rows;
        for (int row = 0; row < side.list.Count(); ++row)
            if (random.bounded(2) == 0)
                rows.push_back(row);
        w.s.CheckOnly(side, rows, random.bounded(2) == 0);
        break;
    }
    default:
        for (TSide* side : {&w.s.Dump, &w.s.POI})
            for (int row = 0; row < side->list.Count(); ++row)
                if (random.bounded(3) == 0)
                    side->list.setCheckedAt(row, !side->list.CheckedAt(row));
        break;
    }
}

// One random command: a step, or nothing when it finds nothing to do.
void randomCommand(Window& w, QRandomGenerator& random) {
    switch (random.bounded(8)) {
    case 0:
    case 1:
        w.s.bCopyClick();
        break;
    case 2:
    case 3:
        w.s.bDeleteClick();
        break;
    case 4:
        if (random.bounded(4) == 0)
            w.s.bClearPOIClick();
        break;
    case 5: {
        const bool unchanged = random.bounded(3) == 0;
        const QString name = names[random.bounded(int(std::size(names)))];
        const double longitude = random.bounded(3) - 1.5;
        w.s.EditSinglePOI([&](TPOIFields& f) {
            if (!unchanged) {
                f.name = name;
                f.longitude = longitude;
            }
            return true;
        });
        break;
    }
    case 6: { // a POI dragged on the map, at times back onto its own place
        const int row = w.s.POI.list.Count() ? int(random.bounded(w.s.POI.list.Count())) : 0;
        const bool unchanged = random.bounded(3) == 0 && w.s.POI.records && row < w.s.POI.list.Count();
        const TPOIData r = unchanged ? w.s.POI.records->At(w.s.POI.list.TagAt(row)) : TPOIData();
        const qint64 long_ = unchanged ? r.long_ : int(random.bounded(2000)) - 1000;
        w.s.MovePOIAt(row, long_, unchanged ? r.lat : 5250000);
        break;
    }
    default:
        w.s.ChangeNames(patterns[random.bounded(int(std::size(patterns)))]);
        break;
    }
}

} // namespace

// Random commands with random views between them, on small lists full of equal names and ids: each
// step undone gives back exactly what the window showed before it, redone exactly what it showed
// after it. Undoing all of them gives back the records (and so the saved bytes) of the start,
// redoing all of them those of the end.
TEST(History, UndoAndRedoGiveBackExactlyWhatTheWindowShowed) {
    QRandomGenerator random(20261215);
    int steps = 0;
    for (int round = 0; round < 200; ++round) {
        Window w;
        std::vector<std::pair<QString, QString>> entries;
        for (int i = int(random.bounded(8)); i > 0; --i)
            entries.emplace_back(names[random.bounded(int(std::size(names)))], ids[random.bounded(4)]);
        w.input(entries);
        w.messages.take();
        const Shown::Side startPOI = w.shown().poi;
        for (int n = 0; n < 12; ++n) {
            randomView(w, random);
            const Shown before = w.shown();
            const int index = w.s.History.index();
            randomCommand(w, random);
            ASSERT_TRUE(w.messages.take().filter(QStringLiteral("error")).isEmpty());
            if (w.s.History.index() == index) {
                ASSERT_EQ(w.shown().poi.saved, before.poi.saved) << "a change that is no step";
                continue;
            }
            ++steps;
            const Shown after = w.shown();
            SCOPED_TRACE(w.s.History.command(index)->text().toStdString());
            w.s.History.undo();
            ASSERT_EQ(w.shown(), before);
            w.s.History.redo();
            ASSERT_EQ(w.shown(), after);
        }
        const Shown::Side endPOI = w.shown().poi;
        while (w.s.History.canUndo())
            w.s.History.undo();
        EXPECT_EQ(w.shown().poi.saved, startPOI.saved);
        EXPECT_EQ(w.shown().poi.records, startPOI.records);
        EXPECT_FALSE(w.s.POIChanged());
        while (w.s.History.canRedo())
            w.s.History.redo();
        EXPECT_EQ(w.shown().poi.saved, endPOI.saved);
        EXPECT_EQ(w.shown().poi.rows.size(), endPOI.rows.size());
    }
    EXPECT_GT(steps, 500); // the rounds really took steps
}

// Whether each command leaves the POI list unsaved: a step that changes nothing is no change.
TEST(History, TheUnsavedStateFollowsEachCommand) {
    const struct {
        const char* what;
        std::function<void(Window&)> command;
        bool changed;
    } cases[] = {
        {"copy of nothing into the list", [](Window& w) { w.s.bNoneJSONClick(); w.s.bCopyClick(); }, false},
        {"copy", [](Window& w) { w.s.bCopyClick(); }, true},
        {"delete of nothing", [](Window& w) { w.s.bNonePOIClick(); w.s.bDeleteClick(); }, false},
        {"delete", [](Window& w) { w.s.bDeleteClick(); }, true},
        {"clear", [](Window& w) { w.s.bClearPOIClick(); }, false}, // no list is left to lose
        {"rename to the same names", [](Window& w) { w.s.ChangeNames(QStringLiteral("*")); }, false},
        {"rename", [](Window& w) { w.s.ChangeNames(QStringLiteral("* 2")); }, true},
        {"edit confirmed unchanged", [](Window& w) {
             w.s.bNonePOIClick();
             w.s.POI.list.setCheckedAt(0, true);
             w.s.EditSinglePOI([](TPOIFields&) { return true; });
         }, false},
        {"edit", [](Window& w) {
             w.s.bNonePOIClick();
             w.s.POI.list.setCheckedAt(0, true);
             w.s.EditSinglePOI([](TPOIFields& f) { f.latitude = 1; return true; });
         }, true},
        {"edit cancelled", [](Window& w) {
             w.s.EditSinglePOI([](TPOIFields& f) { f.latitude = 1; return false; });
         }, false},
        {"sort and compare", [](Window& w) { w.s.lSortPOINameClick(); w.s.CompareLists(); }, false},
        {"POI moved onto its own place", [](Window& w) { w.s.MovePOIAt(1, 2, 2); }, false},
        {"POI moved", [](Window& w) { w.s.MovePOIAt(1, 2, 3); }, true},
        {"checked by a box on the map", [](Window& w) { w.s.CheckOnly(w.s.POI, {1}, false); }, false},
        {"new POI at a place",
         [](Window& w) { w.s.NewPOI([](TPOIFields&) { return true; }, {{}, 13.4, 52.5, {}}); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        w.input({{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("y"), QString()}});
        w.s.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("p.ov2"), {{"p", "", 1, 1}, {"q", "9", 2, 2}}));
        w.s.bAllJSONClick();
        w.s.bAllPOIClick();
        c.command(w);
        EXPECT_EQ(w.s.POIChanged(), c.changed);
        EXPECT_EQ(w.s.History.count() > 0, c.changed || std::string(c.what) == "clear");
    }
}

// A save marks the list clean; going back to what was saved makes it clean again.
TEST(History, SavingAndUndoingBackToTheSavedList) {
    Window w;
    w.input({{QStringLiteral("x"), QString()}});
    w.s.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("p.ov2"), {{"p", "", 1, 1}}));
    w.s.bAllJSONClick();
    w.s.bCopyClick();
    EXPECT_TRUE(w.s.POIChanged());
    w.files.answers = {w.dir.path(QStringLiteral("saved.ov2"))};
    EXPECT_TRUE(w.s.bSaveClick());
    EXPECT_FALSE(w.s.POIChanged());
    w.s.History.undo();
    EXPECT_TRUE(w.s.POIChanged()); // the list differs from what was saved
    w.s.History.redo();
    EXPECT_FALSE(w.s.POIChanged());
    // Opening a POI file starts a new history, with nothing to take back.
    w.s.OpenPOIFile(w.dir.path(QStringLiteral("saved.ov2")));
    EXPECT_FALSE(w.s.History.canUndo());
    EXPECT_EQ(w.s.POI.count, QStringLiteral("2"));
}

// Undoing a copy whose input list has since been replaced takes its POIs out of the POI list and
// leaves the new input list alone.
TEST(History, UndoingACopyLeavesANewInputListAlone) {
    Window w;
    w.input({{QStringLiteral("x"), QString()}, {QStringLiteral("y"), QString()}});
    w.s.bAllJSONClick();
    w.s.bCopyClick(); // creates the POI list
    EXPECT_EQ(w.s.POI.count, QStringLiteral("2"));
    EXPECT_EQ(w.s.Dump.list.CheckedCount(), 0);
    w.input({{QStringLiteral("z"), QString()}});
    w.s.bNoneJSONClick();
    w.s.History.undo();
    EXPECT_FALSE(w.s.POI.records); // the list the copy created is gone again
    EXPECT_FALSE(w.s.Enabled(TControl::bSave));
    EXPECT_EQ(w.s.POI.count, QStringLiteral("0"));
    EXPECT_EQ(w.s.Dump.list.CheckedCount(), 0); // not the entries of the list copied from
    w.s.History.redo();
    EXPECT_EQ(w.s.POI.count, QStringLiteral("2"));
    EXPECT_EQ(w.s.POI.list.TextAt(1), QStringLiteral("y"));
}

// Closing and opening over unsaved work ask the same question, and only it; only Discard or a save
// go on. Save writes the list's own file as File > Save does; a list of no one file asks where.
TEST(History, CloseAndOpenAskBeforeUnsavedWorkIsLost) {
    const struct {
        const char* what;
        bool ownFile; // opened from one file; otherwise from two, so the list is no one file's
        TMessages::SaveAnswer answer;
        const char* saveAs; // the save dialog's answer; nullptr cancels it
        bool goesOn;
    } cases[] = {
        {"cancel", true, TMessages::SaveAnswer::Cancel, nullptr, false},
        {"discard", true, TMessages::SaveAnswer::Discard, nullptr, true},
        {"saved to its file", true, TMessages::SaveAnswer::Save, nullptr, true},
        {"save as cancelled", false, TMessages::SaveAnswer::Save, nullptr, false},
        {"saved as", false, TMessages::SaveAnswer::Save, "saved.ov2", true},
    };
    for (bool opening : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (opening ? " opening" : " closing"));
            Window w;
            const QString file = writePOIFile(w.dir, QStringLiteral("p.ov2"), {{"p", "", 1, 1}, {"q", "", 2, 2}});
            if (c.ownFile)
                w.s.OpenPOIFile(file);
            else
                w.s.OpenPOIFiles({file, writePOIFile(w.dir, QStringLiteral("r.ov2"), {{"r", "", 3, 3}})});
            w.messages.take();
            EXPECT_TRUE(w.s.CanClose()); // nothing changed: no question
            EXPECT_TRUE(w.messages.take().isEmpty());
            w.s.POI.list.setCheckedAt(1, false);
            w.s.bDeleteClick();
            w.messages.take();
            w.files.log.clear();
            w.messages.saveAnswer = c.answer;
            if (c.saveAs)
                w.files.answers = {w.dir.path(QString::fromLatin1(c.saveAs))};
            const bool goesOn = opening ? w.s.ConfirmReplacePOIList() : w.s.CanClose();
            EXPECT_EQ(goesOn, c.goesOn);
            EXPECT_EQ(w.messages.take(), QStringList{QStringLiteral("ask ") + UnsavedChangesQuestion(QStringLiteral("en"))});
            EXPECT_EQ(w.s.POI.count, QStringLiteral("1")); // nothing was taken back
            const bool saved = c.answer == TMessages::SaveAnswer::Save && c.goesOn;
            // A save dialog only for the list of no one file.
            EXPECT_EQ(w.files.log.filter(QStringLiteral("save ")).size(), c.answer == TMessages::SaveAnswer::Save && !c.ownFile);
            const QString target = c.ownFile ? file : w.dir.path(QStringLiteral("saved.ov2"));
            if (saved) {
                EXPECT_EQ(LoadOV2(target).records.Count(), 1);
            } else if (c.ownFile) {
                EXPECT_EQ(LoadOV2(target).records.Count(), 2); // the file as it was
            }
        }
    }
}

TEST(History, StepTextsInEachLanguage) {
    // A code page step names the page as the drop-downs do, not by its number.
    EXPECT_EQ(UndoText(StepText(TStepKind::CodePage, kUtf8CodePage, QStringLiteral("en")), QStringLiteral("en")),
              QStringLiteral("Undo Code page UTF-8"));
    EXPECT_EQ(RedoText(StepText(TStepKind::CodePage, 1253, QStringLiteral("en")), QStringLiteral("en")),
              QStringLiteral("Redo Code page Greek (1253)"));
    EXPECT_EQ(StepText(TStepKind::CodePage, 1253, QStringLiteral("de")), CodePageName(1253, QStringLiteral("de")).prepend(QStringLiteral("Codepage ")));
    EXPECT_EQ(UndoText(StepText(TStepKind::Delete, 3, QStringLiteral("en")), QStringLiteral("en")),
              QStringLiteral("Undo Delete 3 POIs"));
    EXPECT_EQ(UndoText(StepText(TStepKind::Delete, 3, QStringLiteral("de")), QStringLiteral("de")),
              QString::fromUtf16(u"Rückgängig: 3 POIs löschen"));
    EXPECT_EQ(UndoText(StepText(TStepKind::Delete, 3, QStringLiteral("fr")), QStringLiteral("fr")),
              QStringLiteral("Annuler : supprimer 3 POI"));
    EXPECT_EQ(RedoText(StepText(TStepKind::Copy, 1, QStringLiteral("en")), QStringLiteral("en")),
              QStringLiteral("Redo Copy 1 POI"));
    for (const char* language : {"de", "en", "fr"}) {
        const QString l = QString::fromLatin1(language);
        EXPECT_FALSE(UndoText({}, l).isEmpty());
        EXPECT_NE(UndoText({}, l), RedoText({}, l));
        for (TStepKind kind : {TStepKind::Copy, TStepKind::Delete, TStepKind::Clear, TStepKind::Edit, TStepKind::Rename})
            EXPECT_FALSE(StepText(kind, 2, l).contains(u'%')) << language;
    }
}

// Under a filter, commands take the checked entries that are shown; hidden checked entries are never
// copied, deleted or renamed, check all and none leave them alone, and the filter stays through
// compare, sort, undo and redo.
TEST(History, CommandsTakeOnlyShownCheckedEntries) {
    Window w;
    w.input({{QStringLiteral("Caf\u00e9 Nord"), QStringLiteral("1")},
             {QStringLiteral("Bar"), QStringLiteral("2")},
             {QStringLiteral("CAFE Sud"), QStringLiteral("3")},
             {QStringLiteral("Mill"), QStringLiteral("cafe-4")}});
    w.s.eFindJSONChange(QStringLiteral("cafe"));
    EXPECT_EQ(w.s.Dump.count, QStringLiteral("3 / 4"));
    w.s.bNoneJSONClick();
    EXPECT_TRUE(w.s.Dump.list.CheckedAt(1)) << "a hidden entry keeps its check mark";
    // So it does under a box on the map, which checks the shown entries in it, unchecks the other
    // shown ones, or adds.
    w.s.bAllJSONClick();
    w.s.CheckOnly(w.s.Dump, {0}, false);
    const auto checks = [&w] {
        QString c;
        for (int row = 0; row < w.s.Dump.list.Count(); ++row)
            c += w.s.Dump.list.CheckedAt(row) ? u'x' : u'-';
        return c;
    };
    EXPECT_EQ(checks(), QStringLiteral("xx--"));
    w.s.CheckOnly(w.s.Dump, {3}, true);
    EXPECT_EQ(checks(), QStringLiteral("xx-x"));
    w.s.bAllJSONClick();
    w.s.bCopyClick(); // the three shown entries, not "Bar"
    EXPECT_EQ(w.s.POI.count, QStringLiteral("3"));
    EXPECT_TRUE(w.s.Dump.list.CheckedAt(1));
    EXPECT_EQ(w.s.Dump.list.CheckedCount(), 0);

    w.s.POI.list.CheckUnpaired({}); // every POI checked
    w.s.eFindPOIChange(QStringLiteral("sud"));
    EXPECT_EQ(w.s.POI.count, QStringLiteral("1 / 3"));
    EXPECT_EQ(w.s.EditChoice(), TEditChoice::SinglePOI);
    w.s.ChangeNames(QStringLiteral("x *"));
    EXPECT_EQ(w.s.POI.list.TextAt(0), QString::fromUtf16(u"Caf\u00e9 Nord"));
    const int renamed = w.s.POI.list.TextAt(1) == u"x CAFE Sud" ? 1 : 2;
    EXPECT_EQ(w.s.POI.list.TextAt(renamed), QStringLiteral("x CAFE Sud"));
    EXPECT_EQ(w.s.POI.count, QStringLiteral("1 / 3")) << "the renamed entry still matches";
    w.s.bDeleteClick();
    EXPECT_EQ(w.s.POI.count, QStringLiteral("0 / 2"));
    EXPECT_EQ(w.s.POI.records->Count(), 2);
    w.s.History.undo();
    EXPECT_EQ(w.s.POI.count, QStringLiteral("1 / 3"));
    EXPECT_EQ(w.s.POI.list.Filter(), QStringLiteral("sud"));
    w.s.CompareLists();
    w.s.lSortPOINameClick();
    EXPECT_EQ(w.s.POI.count, QStringLiteral("1 / 3"));
    EXPECT_EQ(w.s.POI.list.TextAt(w.s.POI.list.RowOfShown(0)), QStringLiteral("x CAFE Sud"));
    // A save writes the whole list, whatever is shown.
    w.files.answers = {w.dir.path(QStringLiteral("all.ov2"))};
    ASSERT_TRUE(w.s.bSaveClick());
    w.s.eFindPOIChange(QString());
    EXPECT_EQ(w.s.POI.count, QStringLiteral("3"));
    w.s.OpenPOIFile(w.dir.path(QStringLiteral("all.ov2")));
    EXPECT_EQ(w.s.POI.list.Count(), 3);
}

// A list's code page reads its names from the bytes it holds: on the POI side one step of the
// history; saving writes the bytes as they are; a copy between lists of different pages converts.
// A name the input list shows but its page cannot write goes into a POI list whose page can as the
// name shown, not as the "?" the input list holds; what neither page can write is still reported.
TEST(History, CopyIntoAPageThatHoldsTheShownNameKeepsIt) {
    Window w;
    w.s.cbCodePagePOIChange(kUtf8CodePage);
    w.input({{QString::fromUtf16(u"Αθήνα"), QString()}, {QStringLiteral("Bar"), QString()}});
    ASSERT_EQ(w.s.Dump.list.TextAt(0), QString::fromUtf16(u"Αθήνα"));
    ASSERT_TRUE(w.s.Dump.list.LosesAt(0)) << "the input list's page cannot write it";
    w.s.bAllJSONClick();
    w.messages.take();
    w.messages.answers = {true, true};
    w.s.bCopyClick();
    EXPECT_EQ(w.messages.take().size(), 2) << "copy, create; nothing is lost";
    ASSERT_EQ(w.s.POI.records->Count(), 2);
    EXPECT_EQ(QByteArray((*w.s.POI.records)[0].name.toByteArray()), QString::fromUtf16(u"Αθήνα").toUtf8());
    EXPECT_FALSE(w.s.POI.list.LosesAt(0));
    EXPECT_EQ(SaveLoss(w.s.POI.list).names, 0);
}

// An OV2 file whose names read as Greek offers that page on either side and keeps its own until
// the offer is taken, which is the drop-down's undoable step.
TEST(History, AnOV2FileOffersThePageItsNamesReadInWithoutTakingIt) {
    Window w;
    const QByteArray athens = To8Bit(u"Αθήνα", 1253), patras = To8Bit(u"Πάτρα", 1253);
    const QString file = writePOIFile(w.dir, QStringLiteral("gr.ov2"),
                                      {{athens.constData(), "", 1, 1}, {patras.constData(), "", 2, 2}});
    w.s.OpenPOIFile(file);
    EXPECT_EQ(w.s.POI.suggestedCodePage, 1253);
    EXPECT_EQ(w.s.POI.list.CodePage(), 1252);
    EXPECT_EQ(w.s.History.count(), 0);
    w.s.cbCodePagePOIChange(w.s.POI.suggestedCodePage);
    EXPECT_EQ(w.s.POI.list.TextAt(0), QString::fromUtf16(u"Αθήνα"));
    ASSERT_EQ(w.s.History.count(), 1);
    w.s.History.undo();
    EXPECT_EQ(w.s.POI.list.CodePage(), 1252);
    w.s.OpenDumpFile(file);
    EXPECT_EQ(w.s.Dump.suggestedCodePage, 1253);
    EXPECT_EQ(w.s.Dump.list.CodePage(), 1252);
    w.messages.answers = {true};
    w.s.OpenPOIFile(writePOIFile(w.dir, QStringLiteral("plain.ov2"), {{"Parking", "", 1, 1}}));
    EXPECT_EQ(w.s.POI.suggestedCodePage, 0) << "a new file, a new judgement";
    const QString more = writePOIFile(w.dir, QStringLiteral("gr2.ov2"), {{patras.constData(), "", 3, 3}});
    w.messages.answers = {true};
    w.s.OpenPOIFiles({file, more});
    EXPECT_EQ(w.s.POI.suggestedCodePage, 1253) << "several OV2 files are judged as one list";
    w.messages.answers = {true};
    w.s.OpenPOIFiles({file, writePOIFile(w.dir, QStringLiteral("b.gpx"), {{"Parking", "", 1, 1}})});
    EXPECT_EQ(w.s.POI.suggestedCodePage, 0) << "a GPX file among them carries its own encoding";
}

TEST(History, CodePageOfAListRedecodesAndCopiesConvert) {
    Window w;
    const QByteArray greek = "\xC1\xE8\xDE\xED\xE1"; // "Αθήνα" in 1253
    const QString file = writePOIFile(w.dir, QStringLiteral("gr.ov2"), {{greek.constData(), "", 1, 1}});
    w.s.OpenPOIFile(file);
    EXPECT_EQ(w.s.POI.list.TextAt(0), QString::fromUtf16(u"ÁèÞíá")); // read as 1252
    w.s.cbCodePagePOIChange(1253);
    EXPECT_EQ(w.s.POI.list.TextAt(0), QString::fromUtf16(u"Αθήνα"));
    EXPECT_TRUE(w.s.POIChanged());
    EXPECT_EQ(w.s.History.command(0)->text(), QStringLiteral("Code page Greek (1253)"));
    w.s.eFindPOIChange(QStringLiteral("αθηνα"));
    EXPECT_EQ(w.s.POI.count, QStringLiteral("1 / 1"));
    w.s.History.undo();
    EXPECT_EQ(w.s.POI.list.CodePage(), 1252);
    EXPECT_EQ(w.s.POI.count, QStringLiteral("0 / 1")) << "the filter follows the names";
    w.s.History.redo();
    w.s.eFindPOIChange(QString());
    w.files.answers = {w.dir.path(QStringLiteral("same.ov2"))};
    ASSERT_TRUE(w.s.bSaveClick());
    QFile original(file), saved(w.dir.path(QStringLiteral("same.ov2")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), original.readAll());

    // Copying from an input list in UTF-8 into the Greek list: the names as 1253 writes them.
    w.s.cbCodePageJSONChange(kUtf8CodePage);
    w.input({{QString::fromUtf16(u"Πάτρα"), QString()}, {QString::fromUtf16(u"Łódź"), QString()}});
    EXPECT_EQ(w.s.Dump.list.TextAt(0), QString::fromUtf16(u"Πάτρα"));
    w.s.bAllJSONClick();
    w.messages.take();
    w.messages.answers = {true, false}; // copy, then cancel at the warning
    w.s.bCopyClick();
    QStringList asked = w.messages.take();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("confirm goon 1 names lose characters in Greek (1253)")));
    EXPECT_TRUE(asked[1].contains(QString::fromUtf16(u"Łódź")) && !asked[1].contains(QString::fromUtf16(u"Πάτρα")));
    EXPECT_EQ(w.s.POI.records->Count(), 1);
    w.s.bCopyClick();
    ASSERT_EQ(w.s.POI.records->Count(), 3);
    EXPECT_EQ(QByteArray((*w.s.POI.records)[1].name.toByteArray()), QByteArray("\xD0\xDC\xF4\xF1\xE1"));
    EXPECT_EQ(w.s.POI.list.TextAt(1), QString::fromUtf16(u"Πάτρα"));
    EXPECT_EQ(w.s.POI.list.TextAt(2), QStringLiteral("??d?")); // what a save would write

    // A name made that the list's page cannot write: the save says so first, and can be cancelled.
    w.s.bNonePOIClick();
    w.s.POI.list.setCheckedAt(0, true);
    w.s.ChangeNames(QString::fromUtf16(u"* ★"));
    w.s.POI.list.setLossText(QStringLiteral("lost"));
    EXPECT_TRUE(w.s.POI.list.LosesAt(0));
    EXPECT_FALSE(w.s.POI.list.LosesAt(1) || w.s.POI.list.LosesAt(2)); // "??d?" is what it writes
    EXPECT_EQ(w.s.POI.list.data(w.s.POI.list.index(0), Qt::ToolTipRole).toString(), QStringLiteral("lost"));
    EXPECT_TRUE(w.s.POI.list.data(w.s.POI.list.index(0), Qt::AccessibleDescriptionRole).toString().endsWith(u"lost"));
    w.messages.take();
    w.messages.answers = {false};
    EXPECT_FALSE(w.s.bSaveClick());
    asked = w.messages.take();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("confirm goon 1 names lose characters")));
    EXPECT_TRUE(asked[0].contains(QString::fromUtf16(u"Αθήνα ★")));
}

// The tables below hold many ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "codepage.h"
#include "dialogs.h"
#include "fileformats.h"
#include "errortexts.h"
#include "mainstate.h"
#include "ov2reader.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "state_fixture.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The window's state with scripted dialogs and a scratch folder for its files.
struct Window : TStateFixture {
    void openDump(const QString& file) {
        files.answers.push_back(file);
        s.bOpenClick();
    }
    void openPOI(const QString& file) {
        files.answers.push_back(file);
        s.bPOIClick();
    }
    QString ov2(const char* name, std::initializer_list<TFixturePOI> pois) {
        return writePOIFile(dir, QString::fromLatin1(name), pois);
    }
    // The enabled controls, by name, in the order of the enabling table.
    QStringList enabled() const {
        QStringList on;
        for (size_t i = 0; i < ControlCount; ++i)
            if (s.Enabled(TControl(i)))
                on << QString::fromLatin1(ControlName(TControl(i)));
        return on;
    }
};

// Whether the control of that name is enabled; a name that is no control fails the test.
bool enabled(const TMainState& s, const QString& name) {
    const std::optional<TControl> control = ControlNamed(name);
    EXPECT_TRUE(control) << name.toStdString();
    return control && s.Enabled(*control);
}

// What a side shows in display order: each item's text, "+" when checked, "-" when not.
QString shown(TSide& side) {
    QStringList items;
    for (int row = 0; row < side.list.Count(); ++row) {
        const TListItem item = side.list.Item(row);
        items << item.Text() + (item.Checked() ? u'+' : u'-');
    }
    return items.join(u' ');
}

// Each item's record is the one at its tag, and shows it.
void expectLinked(TSide& side) {
    ASSERT_TRUE(side.records);
    ASSERT_EQ(side.list.Count(), side.records->Count());
    std::vector<bool> seen(size_t(side.records->Count()));
    for (int row = 0; row < side.list.Count(); ++row) {
        const TListItem item = side.list.Item(row);
        ASSERT_FALSE(seen[size_t(item.Tag())]);
        seen[size_t(item.Tag())] = true;
        EXPECT_EQ(To8Bit(item.Text()), RecordOfItem(item, *side.records).name);
    }
}

QByteArray download(const QByteArray& names) {
    QByteArray doc = "{\"favorites\":{\"favorites\":[";
    int i = 0;
    for (const QByteArray& name : names.split(',')) {
        doc += "{\"removed\":false,\"favorite\":{\"name\":\"" + name + "\",\"id\":\"f" + QByteArray::number(++i) +
               "\",\"location\":{\"longitude\":10,\"latitude\":20}}},";
    }
    doc.chop(1);
    return doc + "]}}";
}

QByteArray gzipped(const QByteArray& data) {
    QByteArray out(int(compressBound(uLong(data.size()))) + 32, Qt::Uninitialized);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

const QStringList dumpControls{"bAllJSON", "bCopy", "bNoneJSON", "bSortJSONName", "bSortJSONOrder", "lvJson"};
const QStringList poiControls{"bAllPOI",  "bClearPOI",    "bDelete",       "bEditPOI", "bNonePOI",
                              "bSave",    "lSortPOIName", "lSortPOIOrder", "lvPOI",   "bDuplicates"};

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

} // namespace

TEST(OpenCommands, EachExtensionSelectsItsReaderOnEachSide) {
    struct Case {
        const char* file;
        bool inputSide;
        bool poiSide;
    };
    const Case cases[] = {
        {"a.ov2", true, true}, {"b.GPX", true, true},  {"c.TXT", true, false}, {"d.Gz", true, false},
        {"e.xls", false, false}, {"noext", false, false}, {"f.ov2.bak", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Window w;
        const QString name = QString::fromLatin1(c.file);
        const QString lower = name.toLower();
        QString file;
        if (lower.endsWith(QStringLiteral(".txt")))
            file = w.dir.write(name, download("Alpha,Beta"));
        else if (lower.endsWith(QStringLiteral(".gz")))
            file = w.dir.write(name, gzipped(download("Alpha,Beta")));
        else if (lower.endsWith(QStringLiteral(".gpx")))
            file = w.dir.write(name, TempDir::read(writePOIFile(w.dir, QStringLiteral("x.gpx"),
                                                                {{"Alpha", "", 1, 2}, {"Beta", "", 3, 4}})));
        else
            file = w.dir.write(name, TempDir::read(w.ov2("x.ov2", {{"Alpha", "", 1, 2}, {"Beta", "", 3, 4}})));

        w.openDump(file);
        EXPECT_EQ(w.s.Dump.loaded, c.inputSide);
        EXPECT_EQ(w.s.Dump.label, c.inputSide ? file : QString()); // no name over a list the file did not fill
        EXPECT_EQ(shown(w.s.Dump), c.inputSide ? QStringLiteral("Alpha+ Beta+") : QString());
        EXPECT_EQ(w.s.Dump.count, c.inputSide ? QStringLiteral("2") : QStringLiteral("0"));
        EXPECT_EQ(w.messages.take(),
                  c.inputSide ? QStringList() : QStringList{QStringLiteral("warning rsUnknwonExtLoad")});
        // The POI list follows its own flag from the first open on.
        EXPECT_EQ(sorted(w.enabled()), c.inputSide ? sorted(dumpControls) : QStringList());

        w.openPOI(file);
        EXPECT_EQ(w.s.POI.loaded, c.poiSide);
        EXPECT_EQ(w.s.POI.count, c.poiSide ? QStringLiteral("2") : QStringLiteral("0"));
        EXPECT_TRUE(w.s.POI.records);
        EXPECT_EQ(w.messages.take(),
                  c.poiSide ? QStringList() : QStringList{QStringLiteral("warning rsUnknwonExtLoad")});
        // A POI list exists now, loaded or not: Compare follows the input side alone.
        EXPECT_EQ(enabled(w.s, QStringLiteral("bCompare")), c.inputSide);
        for (const QString& control : poiControls)
            EXPECT_EQ(enabled(w.s, control), c.poiSide) << control.toStdString();
        if (c.inputSide && c.poiSide) { // the same entries on both sides: nothing lacks a counterpart
            EXPECT_EQ(shown(w.s.POI), QStringLiteral("Alpha- Beta-"));
        }
    }
}

TEST(OpenCommands, CancelledDialogAndDeclinedQuestionChangeNothing) {
    Window w;
    w.openPOI(w.ov2("p.ov2", {{"P", "", 1, 1}}));
    EXPECT_EQ(w.messages.take(), QStringList()); // no question while no POI list exists
    w.s.bNonePOIClick();
    w.messages.answers = {false};
    w.openPOI(w.ov2("q.ov2", {{"Q", "", 1, 1}}));
    EXPECT_EQ(w.messages.take(), QStringList{QStringLiteral("confirm rsOpenPOI")});
    w.files.answers.clear();
    w.s.bPOIClick(); // Yes, then the dialog is cancelled
    w.s.bOpenClick();
    EXPECT_FALSE(w.s.Dump.records);
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("P-"));
    EXPECT_TRUE(w.s.POI.label.endsWith(QStringLiteral("p.ov2")));
    EXPECT_EQ(w.files.log, (QStringList{"open Please select your poi file", "open Please select your poi file",
                                        "open Please select your mydrive backup file"}));
}

// A reader that raises ends the open as a failed load: the error is reported, and the label, the
// count, the flag and the controls then agree with the empty list: no file name stands over it.
TEST(OpenCommands, AReaderErrorEndsAsAFailedLoad) {
    Window w;
    w.openDump(w.ov2("a.ov2", {{"A", "", 1, 1}, {"B", "", 2, 2}}));
    w.openPOI(w.ov2("p.ov2", {{"A", "", 1, 1}}));
    ASSERT_EQ(shown(w.s.Dump), QStringLiteral("A- B+"));
    const QString missing = w.dir.path(QStringLiteral("gone.ov2"));
    w.openDump(missing);
    const QStringList log = w.messages.take();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("error ")) && log[0].contains(missing)) << log[0].toStdString();
    EXPECT_EQ(w.s.Dump.label, QString());
    EXPECT_EQ(w.s.Dump.count, QStringLiteral("0"));
    EXPECT_FALSE(w.s.Dump.loaded);
    EXPECT_FALSE(w.s.Dump.list.Updating());
    for (const QString& control : dumpControls)
        EXPECT_FALSE(enabled(w.s, control)) << control.toStdString();
    EXPECT_FALSE(enabled(w.s, QStringLiteral("bCompare")));
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("A+")); // compared again with the empty input list

    const QString broken = w.dir.write(QStringLiteral("broken.gpx"), "<gpx><wpt lat=\"1\" lon=\"2\"><name>X");
    w.messages.answers = {true};
    w.openPOI(broken);
    EXPECT_TRUE(w.messages.take().last().startsWith(QStringLiteral("error ")));
    EXPECT_EQ(w.s.POI.count, QStringLiteral("0"));
    EXPECT_FALSE(w.s.POI.loaded);
    EXPECT_EQ(w.s.POI.label, QString()); // not p.ov2, not broken.gpx
    EXPECT_FALSE(enabled(w.s, QStringLiteral("lvPOI")));
}

// A file with entries that hold no place opens with the others, and says what it passed over, in
// the window's language.
TEST(OpenCommands, EntriesWithoutAPlaceAreToldAndTheRestRead) {
    Window w;
    const QString csv = w.dir.write(QStringLiteral("some.csv"), "name,lat,lon\nA,1,2\nB,,\nC,3,4\n");
    w.openPOI(csv);
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("A+ C+"));
    EXPECT_EQ(w.messages.take(),
              QStringList{QStringLiteral("warning-text 1 entries of \"%1\" hold no coordinates and were passed over (line 3).")
                              .arg(csv)});
    TSkippedEntries skipped;
    for (int line = 2; line < 9; ++line)
        skipped.Add(QStringLiteral("line %1").arg(line));
    EXPECT_EQ(SkippedEntriesText(QStringLiteral("a.kml"), skipped, QStringLiteral("de")),
              QString::fromUtf8("7 Einträge in „a.kml“ haben keine Koordinaten und wurden übergangen "
                                "(Zeile 2, Zeile 3, Zeile 4, Zeile 5, Zeile 6, …)."));
    EXPECT_TRUE(SkippedEntriesText(QStringLiteral("a.kml"), skipped, QStringLiteral("fr")).contains(u"ligne 6"));
}

TEST(OpenCommands, DamagedOV2FileIsReportedOnceAfterReading) {
    Window w;
    QByteArray bytes = TempDir::read(w.ov2("a.ov2", {{"A", "", 1, 1}}));
    // Two bytes of an unknown record type, then a simple record: type, length, longitude, latitude, name.
    bytes += QByteArray("\x09\x09\x02\x10\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00" "B", 16) + '\0';
    w.openDump(w.dir.write(QStringLiteral("damaged.ov2"), bytes));
    EXPECT_EQ(w.messages.take(), QStringList{QStringLiteral("warning rsDamaged")});
    EXPECT_EQ(shown(w.s.Dump), QStringLiteral("A+ B+"));
    EXPECT_TRUE(w.s.Dump.loaded);
}

// A file read without error that holds no download is a failed load the user is told of, with the
// file, in the window's language.
TEST(OpenCommands, AFileThatIsNoDownloadIsReported) {
    const QByteArray whole = gzipped(download("Alpha,Beta,Gamma,Delta,Epsilon,Zeta,Eta,Theta"));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"notes.txt", "Dear diary, today I drove to work."},
        {"empty.txt", ""},
        {"empty.gz", ""},
        {"cut.gz", whole.left(whole.size() / 2)},
    };
    for (const QString language : {"en", "de", "fr"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + language.toStdString());
            Window w;
            w.s.Language = language;
            w.openDump(w.ov2("a.ov2", {{"A", "", 1, 1}}));
            const QString file = w.dir.write(QString::fromLatin1(c.name), c.bytes);
            w.openDump(file);
            const QStringList log = w.messages.take();
            ASSERT_EQ(log.size(), 1);
            EXPECT_TRUE(log[0].startsWith("error ") && log[0].contains(file)) << log[0].toStdString();
            EXPECT_TRUE(log[0].contains(language == u"de" ? "Download" : language == u"fr" ? "téléchargement" : "download"))
                << log[0].toStdString();
            EXPECT_FALSE(w.s.Dump.loaded);
            EXPECT_EQ(w.s.Dump.count, "0");
        }
    }
}

// An OV2 file that ends inside a record was cut short: the complete records show, and the damage is
// reported as any other.
TEST(OpenCommands, AnOV2FileEndingInsideARecordIsDamaged) {
    Window w;
    const QByteArray bytes = TempDir::read(w.ov2("a.ov2", {{"A", "", 1, 1}, {"Bravo", "", 2, 2}}));
    w.openPOI(w.dir.write(QStringLiteral("cut.ov2"), bytes.chopped(3)));
    EXPECT_EQ(w.messages.take(), QStringList{QStringLiteral("warning rsDamaged")});
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("A+"));
    EXPECT_TRUE(w.s.POI.loaded);
}

TEST(OpenCommands, OpeningResetsTheSortToggles) {
    Window w;
    const QString file = w.ov2("a.ov2", {{"b", "", 1, 1}, {"a", "", 2, 2}});
    w.openDump(file);
    EXPECT_TRUE(w.s.Dump.orderPressed);
    w.s.bSortJSONNameClick();
    EXPECT_EQ(shown(w.s.Dump), QStringLiteral("a+ b+"));
    EXPECT_TRUE(w.s.Dump.namePressed && !w.s.Dump.orderPressed);
    w.openDump(file);
    EXPECT_TRUE(w.s.Dump.orderPressed && !w.s.Dump.namePressed);
    EXPECT_EQ(w.s.Dump.list.SortMode(), 0);
    EXPECT_EQ(shown(w.s.Dump), QStringLiteral("b+ a+"));
}

TEST(ListCommands, CopyAsksAndCreatesTheList) {
    Window w;
    w.openDump(w.ov2("a.ov2", {{"A", "a1", 1, 1}, {"B", "", 2, 2}}));
    w.messages.answers = {false};
    w.s.bCopyClick();
    w.messages.answers = {true, false};
    w.s.bCopyClick();
    EXPECT_EQ(w.messages.take(), (QStringList{"confirm rsCopyPOIs", "confirm rsCopyPOIs", "confirm rsCreatePOI"}));
    EXPECT_FALSE(w.s.POI.records);
    EXPECT_EQ(shown(w.s.Dump), QStringLiteral("A+ B+"));

    w.s.bCopyClick();
    EXPECT_EQ(w.messages.take(), (QStringList{"confirm rsCopyPOIs", "confirm rsCreatePOI"}));
    EXPECT_TRUE(w.s.POI.loaded);
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("A- B-"));
    EXPECT_EQ(shown(w.s.Dump), QStringLiteral("A- B-"));
    EXPECT_EQ(w.s.POI.count, QStringLiteral("2"));
    EXPECT_TRUE(enabled(w.s, QStringLiteral("bCompare")) && enabled(w.s, QStringLiteral("bSave")));
    EXPECT_EQ(w.s.POI.label, QString());
    // The same entry again: a second, equal POI.
    w.s.Dump.list.Item(0).setChecked(true);
    w.s.bCopyClick();
    EXPECT_EQ(w.messages.take(), QStringList{"confirm rsCopyPOIs"});
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("A- B- A-"));
    EXPECT_EQ(w.s.POI.records->Last().id, QByteArray("a1"));
    expectLinked(w.s.POI);
}

TEST(ListCommands, CopyAppendsInTheInputOrderAndKeepsThePOIListsSort) {
    Window w;
    w.openPOI(w.ov2("p.ov2", {{"z", "", 1, 1}}));
    w.openDump(w.ov2("a.ov2", {{"c", "", 1, 1}, {"a", "", 2, 2}, {"b", "", 3, 3}}));
    w.s.lSortPOINameClick();
    w.s.bSortJSONNameClick();
    w.s.bCopyClick();
    // Appended in the input list's order, then shown in the POI list's own sort, which stays: by name.
    const auto expectByName = [&w](const char* rows) {
        EXPECT_EQ(shown(w.s.POI), QString::fromLatin1(rows));
        EXPECT_TRUE(w.s.POI.namePressed && !w.s.POI.orderPressed);
        EXPECT_EQ(w.s.POI.list.SortMode(), 1);
        expectLinked(w.s.POI);
    };
    expectByName("a- b- c- z+");
    EXPECT_EQ(w.s.POI.records->At(1).name, QByteArray("a")); // the records themselves in the copy's order
    EXPECT_EQ(w.s.POI.records->At(3).name, QByteArray("c"));
    w.s.History.undo();
    expectByName("z+");
    w.s.History.redo();
    expectByName("a- b- c- z+");
    // In load order the copy goes to the end.
    w.s.lSortPOIOrderClick();
    w.s.History.undo();
    w.s.History.redo();
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("z+ a- b- c-"));
    EXPECT_TRUE(w.s.POI.orderPressed && !w.s.POI.namePressed);
}

TEST(ListCommands, DeleteFromAListSortedByNameRemovesExactlyTheCheckedRecords) {
    Window w;
    w.openPOI(w.ov2("p.ov2", {{"d", "", 1, 1}, {"b", "", 2, 2}, {"e", "", 3, 3}, {"a", "", 4, 4}, {"c", "", 5, 5}}));
    w.s.lSortPOINameClick();
    w.s.bNonePOIClick();
    w.s.POI.list.Item(0).setChecked(true); // a
    w.s.POI.list.Item(4).setChecked(true); // e
    w.messages.answers = {false};
    w.s.bDeleteClick();
    EXPECT_EQ(w.s.POI.count, QStringLiteral("5"));
    w.s.bDeleteClick();
    EXPECT_EQ(w.messages.take(), (QStringList{"confirm rsDeletePOIs", "confirm rsDeletePOIs"}));
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("b- c- d-"));
    EXPECT_EQ(w.s.POI.count, QStringLiteral("3"));
    expectLinked(w.s.POI);
    w.s.lSortPOIOrderClick();
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("d- b- c-"));
    EXPECT_EQ(w.s.POI.records->At(2).long_, 5);

    w.s.bAllPOIClick();
    w.s.bDeleteClick();
    EXPECT_EQ(w.s.POI.count, QStringLiteral("0"));
    EXPECT_TRUE(w.s.POI.records && w.s.POI.loaded && enabled(w.s, QStringLiteral("lvPOI")));
    w.s.bSaveClick();
    EXPECT_EQ(w.messages.take().last(), QStringLiteral("information rsNoPOISave"));
    EXPECT_TRUE(w.files.log.filter(QStringLiteral("save")).isEmpty());
}

TEST(ListCommands, ClearDropsTheListAndTheNextCopyAsksAgain) {
    Window w;
    w.openDump(w.ov2("a.ov2", {{"A", "", 1, 1}}));
    w.openPOI(w.ov2("p.ov2", {{"P", "", 1, 1}}));
    w.s.lSortPOINameClick();
    w.messages.answers = {false};
    w.s.bClearPOIClick();
    EXPECT_TRUE(w.s.POI.records);
    w.s.bClearPOIClick();
    EXPECT_FALSE(w.s.POI.records);
    EXPECT_FALSE(w.s.POI.loaded);
    EXPECT_EQ(w.s.POI.label, QString());
    EXPECT_EQ(w.s.POI.count, QStringLiteral("0"));
    EXPECT_FALSE(enabled(w.s, QStringLiteral("bCompare")));
    EXPECT_FALSE(enabled(w.s, QStringLiteral("lvPOI")));
    EXPECT_TRUE(w.s.POI.namePressed); // the toggles stay
    w.s.bCompareClick();
    EXPECT_EQ(shown(w.s.Dump), QStringLiteral("A+"));
    w.messages.take();
    w.s.bCopyClick();
    EXPECT_EQ(w.messages.take(), (QStringList{"confirm rsCopyPOIs", "confirm rsCreatePOI"}));
}

TEST(SaveCommand, DispatchesOnTheChosenNameAndSavesEveryPOI) {
    Window w;
    w.s.Now = [] { return QDateTime::fromSecsSinceEpoch(86400, QTimeZone::utc()); };
    w.s.bSaveClick();
    EXPECT_EQ(w.messages.take(), QStringList{"information rsNoPOISave"});
    EXPECT_TRUE(w.files.log.isEmpty());

    const QString gpx = writePOIFile(w.dir, QStringLiteral("in.gpx"), {{"A", "", 1, 1}, {"B", "", 2, 2}});
    w.openPOI(gpx);
    w.s.POI.list.Item(0).setChecked(false);
    w.s.lSortPOINameClick();
    const QString noExtension = w.dir.path(QStringLiteral("plain"));
    w.files.answers = {noExtension};
    w.s.bSaveClick();
    EXPECT_EQ(w.messages.take(), QStringList{"warning rsUnknownExt"});
    EXPECT_EQ(w.s.POI.label, noExtension);
    EXPECT_FALSE(QFile::exists(noExtension));

    const QString ov2 = w.dir.path(QStringLiteral("OUT.OV2"));
    w.files.answers = {ov2};
    w.s.bSaveClick();
    EXPECT_EQ(w.messages.take(), QStringList());
    // The name the unknown extension left in lPOI is proposed again.
    EXPECT_EQ(w.files.log.last(), QStringLiteral("save Please select a filename to save the POIs ") + noExtension);
    const TPOIList records = ReadOV2(TempDir::read(ov2)).records;
    ASSERT_EQ(records.Count(), 2); // unchecked too, in record order
    EXPECT_EQ(records[0].name, QByteArray("A"));
    w.files.answers = {w.dir.path(QStringLiteral("again.gpx"))};
    w.s.bSaveClick();
    EXPECT_EQ(w.files.log.last(), QStringLiteral("save Please select a filename to save the POIs ") + ov2);
    EXPECT_TRUE(TempDir::read(w.dir.path(QStringLiteral("again.gpx"))).contains("1970-01-02T00:00:00.000Z"));
}

// Save writes the file the list came from without asking where; a list without a file of a kind
// that can be written asks, as Save as always does.
TEST(SaveCommand, SaveKeepsTheFileAndSaveAsAsks) {
    Window w;
    const QString file = w.ov2("p.ov2", {{"A", "", 1, 1}, {"B", "", 2, 2}});
    const qsizetype before = TempDir::read(file).size();
    w.openPOI(file);
    w.files.log.clear();
    w.s.POI.list.UncheckAll();
    w.s.POI.list.setCheckedAt(0, true);
    w.s.bDeleteClick();
    ASSERT_TRUE(w.s.POIChanged());
    EXPECT_TRUE(w.s.SaveToCurrentFile());
    EXPECT_EQ(w.files.log, QStringList{});
    EXPECT_FALSE(w.s.POIChanged());
    EXPECT_LT(TempDir::read(file).size(), before);
    w.s.bSaveClick(); // Save as: the dialog, cancelled
    EXPECT_EQ(w.files.log.size(), 1);

    Window fresh;
    fresh.openDump(fresh.ov2("a.ov2", {{"A", "", 1, 1}}));
    fresh.s.bCopyClick(); // a new list, no file yet
    fresh.files.log.clear();
    EXPECT_FALSE(fresh.s.SaveToCurrentFile()); // asks where, and is cancelled
    EXPECT_EQ(fresh.files.log.size(), 1);
}

// A new POI goes to the end of the list, checked, creating the list where there is none; one step
// that undo takes back whole (the created list too) and redo brings back. A cancelled dialog is no
// step.
TEST(NewPOI, AppendsCheckedAsOneUndoableStep) {
    const auto typed = [](TPOIFields& f) {
        EXPECT_EQ(f.name, QString());
        EXPECT_EQ(f.longitude, 0);
        EXPECT_EQ(f.latitude, 0);
        f = {QStringLiteral("Neu \u0141"), 13.40495, 52.52001, QStringLiteral("n1")};
        return true;
    };
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "to a list" : "no list yet");
        Window w;
        if (withList) {
            w.openPOI(w.ov2("p.ov2", {{"A", "", 1, 1}}));
            w.s.POI.list.UncheckAll();
        }
        const QString before = shown(w.s.POI);
        w.s.NewPOI([](TPOIFields&) { return false; });
        EXPECT_EQ(w.s.History.count(), 0);
        w.s.NewPOI(typed);
        const QString after = (withList ? QStringLiteral("A- ") : QString()) + QStringLiteral("Neu \u0141+");
        EXPECT_EQ(shown(w.s.POI), after);
        EXPECT_TRUE(w.s.POI.loaded);
        EXPECT_EQ(w.s.POI.count, withList ? "2" : "1");
        const TPOIData record = (*w.s.POI.records)[w.s.POI.list.TagAt(w.s.POI.list.Count() - 1)];
        EXPECT_EQ(record.name, QByteArray("Neu ?"));
        EXPECT_EQ(record.id, QByteArray("n1"));
        EXPECT_EQ(record.long_, 1340495);
        EXPECT_EQ(record.lat, 5252001);
        EXPECT_TRUE(enabled(w.s, "bSave"));
        EXPECT_TRUE(w.s.POIChanged());
        ASSERT_EQ(w.s.History.count(), 1);
        for (int round = 0; round < 2; ++round) {
            w.s.History.undo();
            EXPECT_EQ(shown(w.s.POI), before);
            EXPECT_EQ(bool(w.s.POI.records), withList);
            EXPECT_EQ(w.s.POI.loaded, withList);
            EXPECT_FALSE(w.s.POIChanged());
            w.s.History.redo();
            EXPECT_EQ(shown(w.s.POI), after);
            expectLinked(w.s.POI);
        }
    }
}

// A row is edited as it is, checked or not, and the edit is undone as any other.
TEST(NewPOI, EditingARowEditsThatRow) {
    Window w;
    w.openPOI(w.ov2("p.ov2", {{"A", "", 1, 1}, {"B", "", 2, 2}}));
    w.s.POI.list.UncheckAll();
    w.s.EditPOIAt(1, [](TPOIFields& f) {
        EXPECT_EQ(f.name, QStringLiteral("B"));
        f.name = QStringLiteral("Bravo");
        return true;
    });
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("A- Bravo-"));
    w.s.History.undo();
    EXPECT_EQ(shown(w.s.POI), QStringLiteral("A- B-"));
    w.s.EditPOIAt(7, [](TPOIFields&) {
        ADD_FAILURE() << "no such row";
        return false;
    });
}

// Every mask the file dialogs offer leads to a row of the format table that the side can use.
TEST(FileDialogs, EveryMaskMapsToAFormat) {
    const struct {
        TFileDialogSpec spec;
        bool poiSide;
        bool write;
    } dialogs[] = {{TMainState::DumpOpenDialog(), false, false},
                   {TMainState::POIOpenDialog(), true, false},
                   {TMainState::POISaveDialog(), true, true}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.spec.title.toStdString());
        const QStringList masks = FilterMasks(d.spec.filter);
        EXPECT_FALSE(masks.isEmpty());
        for (const QString& mask : masks) {
            ASSERT_TRUE(mask.startsWith(QStringLiteral("*."))) << mask.toStdString();
            const TFileFormat* format = FormatForFile(QStringLiteral("file") + mask.mid(1));
            ASSERT_NE(format, nullptr) << mask.toStdString();
            EXPECT_TRUE(!d.poiSide || format->poiSideReader) << mask.toStdString();
            EXPECT_TRUE(!d.write || format->CanWrite()) << mask.toStdString();
        }
    }
    EXPECT_EQ(QtNameFilters(TMainState::POIOpenDialog().filter).section(QStringLiteral(";;"), 0, 1),
              QStringLiteral("TomTom POI (.ov2) (*.ov2);;Garmin POI (.gpx) (*.gpx)"));
    EXPECT_EQ(QtNameFilters(TMainState::DumpOpenDialog().filter).section(QStringLiteral(";;"), 0, 0),
              QStringLiteral("TomTom Dump (.txt, .gz) (*.txt *.gz)"));
}

// The tables below hold many ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "../../formats/tests/ov2_fixtures.h"
#include "codepage.h"
#include "ov2check.h"
#include "mainstate.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "state_fixture.h"
#include "sourcetexts.h"

#include <gtest/gtest.h>

namespace {

struct Window : TStateFixture {
    QStringList opened; // what the recent files were told, "poi:" or "input:" and the file

    Window() {
        s.Opened = [this](const QString& file, bool poiSide) {
            opened << (poiSide ? "poi:" : "input:") + QFileInfo(file).fileName();
        };
    }
    QString file(const char* name, std::initializer_list<TFixturePOI> pois) {
        return writePOIFile(dir, QString::fromLatin1(name), pois);
    }
    void open(bool poiSide, const QStringList& chosen) {
        files.severalAnswers.push_back(chosen);
        poiSide ? s.bPOIClick() : s.bOpenClick();
    }
};

// Each row as "name<file>": its text and the file its tooltip names, in list order.
QString rows(TSide& side) {
    QStringList out;
    for (int row = 0; row < side.list.Count(); ++row) {
        const QString tip = side.list.data(side.list.index(row), Qt::ToolTipRole).toString();
        QString file;
        for (const QString& f : side.sources.Files())
            if (tip == FromFileText(f, "en"))
                file = QFileInfo(f).fileName();
        EXPECT_TRUE(tip.isEmpty() || !file.isEmpty()) << tip.toStdString();
        out << side.list.TextAt(row) + '<' + file + '>';
    }
    return out.join(' ');
}

} // namespace

// Files chosen together are read in the order chosen, each by its own reader, into one list whose
// entries name their files; the label names the first and counts the others.
TEST(SeveralFiles, AreAppendedInTheOrderChosen) {
    for (bool poiSide : {false, true}) {
        SCOPED_TRACE(poiSide ? "POI side" : "input side");
        Window w;
        const QString a = w.file("a.ov2", {{"A1", "", 1, 1}, {"A2", "", 2, 2}});
        const QString b = w.file("b.gpx", {{"B1", "", 3, 3}});
        const QString c = w.file("c.ov2", {{"C1", "", 4, 4}, {"C2", "", 5, 5}});
        w.open(poiSide, {c, a});
        TSide& side = poiSide ? w.s.POI : w.s.Dump;
        EXPECT_EQ(rows(side), "C1<c.ov2> C2<c.ov2> A1<a.ov2> A2<a.ov2>");
        EXPECT_EQ(SourceLabelText(side.label, side.sources, "en"), "c.ov2 + 1 more");

        w.open(poiSide, {a, b, c});
        EXPECT_EQ(rows(side), "A1<a.ov2> A2<a.ov2> B1<b.gpx> C1<c.ov2> C2<c.ov2>");
        EXPECT_TRUE(side.loaded);
        EXPECT_EQ(side.count, "5");
        // Only the question that any open over a POI list asks.
        EXPECT_EQ(w.messages.take(), poiSide ? QStringList{"confirm rsOpenPOI"} : QStringList());
        EXPECT_TRUE(side.label.isEmpty());
        EXPECT_EQ(SourceLabelText(side.label, side.sources, "de"), "a.ov2 + 2 weitere");
        EXPECT_EQ(SourceLabelToolTip(side.label, side.sources), QStringList({a, b, c}).join('\n'));
        const QString s = poiSide ? "poi:" : "input:";
        EXPECT_EQ(w.opened, QStringList({s + "c.ov2", s + "a.ov2", s + "a.ov2", s + "b.gpx", s + "c.ov2"}));

        // One file again: a list of one file, its tooltips uncluttered.
        w.open(poiSide, {b});
        EXPECT_EQ(rows(side), "B1<>");
        EXPECT_EQ(SourceLabelText(side.label, side.sources, "en"), b);
    }
}

// A file that cannot be read is reported with its cause, and the others are read; where none can
// be, the list is what a failed open leaves.
TEST(SeveralFiles, AFileThatFailsIsReportedAndTheOthersRead) {
    Window w;
    const QString a = w.file("a.ov2", {{"A1", "", 1, 1}});
    const QString broken = w.dir.write("broken.gpx", "<gpx><wpt lat=\"1\"");
    const QString unknown = w.dir.write("notes.xls", "A1");
    const QString missing = w.dir.path("gone.ov2");
    const QString c = w.file("c.gpx", {{"C1", "", 4, 4}, {"C2", "", 5, 5}});
    // Cut inside its last record: read up to there, and told.
    const QString damaged =
        w.dir.write("d.ov2", TempDir::read(w.file("whole.ov2", {{"D1", "", 6, 6}, {"D2", "", 7, 7}})).chopped(1));
    w.open(true, {a, broken, unknown, missing, damaged, c});
    EXPECT_EQ(rows(w.s.POI), "A1<a.ov2> D1<d.ov2> C1<c.gpx> C2<c.gpx>");
    const QStringList log = w.messages.take();
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith("error ") && log[0].contains(broken) && log[0].contains("XML")) << log[0].toStdString();
    EXPECT_EQ(log[1], "error " + NoReaderText(unknown, "en"));
    EXPECT_TRUE(log[2].startsWith("error ") && log[2].contains(missing)) << log[2].toStdString();
    EXPECT_EQ(log[3], "warning-text " + DamagedFileText(damaged, "en"));
    EXPECT_TRUE(w.s.POI.loaded);
    EXPECT_EQ(w.opened, QStringList({"poi:a.ov2", "poi:d.ov2", "poi:c.gpx"}));
    // The label still names every file chosen.
    EXPECT_EQ(SourceLabelText(w.s.POI.label, w.s.POI.sources, "en"), "a.ov2 + 5 more");

    // An input download is no POI file: its reader is the input side's alone.
    w.open(true, {broken, missing, w.dir.write("d.txt", "{}")});
    EXPECT_EQ(w.messages.take().size(), 4); // the question before the open, then each file
    EXPECT_FALSE(w.s.POI.loaded);
    EXPECT_TRUE(w.s.POI.records);
    EXPECT_EQ(w.s.POI.count, "0");
    EXPECT_EQ(w.s.POI.list.Count(), 0);
    EXPECT_FALSE(w.s.Enabled(TControl::bSave));
}

// A list of several files has no file of its own: Save asks for a name, then keeps the one given.
TEST(SeveralFiles, SaveAsksForANameOnce) {
    Window w;
    const QString a = w.file("a.ov2", {{"A1", "", 1, 1}});
    const QString b = w.file("b.ov2", {{"B1", "", 2, 2}});
    w.open(true, {a, b});
    w.files.log.clear();
    const QString target = w.dir.path("both.ov2");
    w.files.answers = {target};
    EXPECT_TRUE(w.s.SaveToCurrentFile());
    EXPECT_EQ(w.files.log, QStringList{"save Please select a filename to save the POIs "});
    EXPECT_EQ(w.s.POI.label, target);
    EXPECT_EQ(SourceLabelText(w.s.POI.label, w.s.POI.sources, "en"), target);
    EXPECT_EQ(TempDir::read(target), TempDir::read(w.file("expected.ov2", {{"A1", "", 1, 1}, {"B1", "", 2, 2}})));
    EXPECT_TRUE(w.s.SaveToCurrentFile());
    EXPECT_EQ(w.files.log.size(), 1); // written to that file without asking
}

// Opening several files over unsaved work asks once, and starts a new history.
TEST(SeveralFiles, OpeningAsksOnceAndStartsANewHistory) {
    Window w;
    const QString a = w.file("a.ov2", {{"A1", "", 1, 1}, {"A2", "", 2, 2}});
    const QString b = w.file("b.ov2", {{"B1", "", 3, 3}});
    w.open(true, {a});
    w.s.bDeleteClick();
    ASSERT_TRUE(w.s.POIChanged());
    w.messages.take();
    w.messages.saveAnswer = TMessages::SaveAnswer::Discard;
    w.open(true, {a, b});
    const QStringList log = w.messages.take();
    EXPECT_EQ(log.filter("ask ").size(), 1);
    EXPECT_EQ(log.size(), 1); // once unsaved work was asked about, no second question
    EXPECT_EQ(w.s.History.count(), 0);
    EXPECT_FALSE(w.s.POIChanged());
    w.s.History.undo();
    EXPECT_EQ(rows(w.s.POI), "A1<a.ov2> A2<a.ov2> B1<b.ov2>");
}

// Entries keep naming their files while others are deleted, cleared or added, and after undo.
TEST(SeveralFiles, EntriesKeepTheirFilesThroughTheHistory) {
    Window w;
    const QString a = w.file("a.ov2", {{"A1", "", 1, 1}, {"A2", "", 2, 2}});
    const QString b = w.file("b.ov2", {{"B1", "", 3, 3}, {"B2", "", 4, 4}});
    const QString c = w.file("c.ov2", {{"C1", "", 5, 5}});
    w.open(false, {w.file("in.ov2", {{"N1", "", 9, 9}})});
    w.open(true, {a, b, c});
    const QString opened = "A1<a.ov2> A2<a.ov2> B1<b.ov2> B2<b.ov2> C1<c.ov2>";
    ASSERT_EQ(rows(w.s.POI), opened);
    // Every entry of a.ov2 and one of b.ov2 go: the files after them move up.
    w.s.bNonePOIClick();
    for (int row : {0, 1, 3})
        w.s.POI.list.setCheckedAt(row, true);
    w.s.bDeleteClick();
    EXPECT_EQ(rows(w.s.POI), "B1<b.ov2> C1<c.ov2>");
    w.s.bCopyClick(); // an entry from the input list comes from none of the files
    EXPECT_EQ(rows(w.s.POI), "B1<b.ov2> C1<c.ov2> N1<>");
    w.s.bClearPOIClick();
    EXPECT_EQ(SourceLabelText(w.s.POI.label, w.s.POI.sources, "en"), "");
    w.s.History.undo();
    EXPECT_EQ(rows(w.s.POI), "B1<b.ov2> C1<c.ov2> N1<>");
    w.s.History.undo();
    w.s.History.undo();
    EXPECT_EQ(rows(w.s.POI), opened);
    w.s.History.redo();
    EXPECT_EQ(rows(w.s.POI), "B1<b.ov2> C1<c.ov2>");
}

// An OV2 file with a POI outside the area that encloses it is told once, alone or among several,
// whichever way it is opened, and its POIs are all listed.
TEST(SeveralFiles, POIsADeviceMayNotShowAreTold) {
    using ov2::area, ov2::simple;
    const QByteArray home = simple(1, 1, "Home");
    const QByteArray work = simple(3, 3, "Work");
    const QString hidden = HiddenPOIsMessage(1, "en");
    for (const bool poiSide : {false, true}) {
        SCOPED_TRACE(poiSide);
        Window w;
        const QString outside =
            w.dir.write("outside.ov2", area(quint32(21 + home.size() + work.size()), 1, 1, 1, 1) + home + work);
        const QString plain = w.file("plain.ov2", {{"P", "", 1, 1}});
        w.open(poiSide, {outside});
        EXPECT_EQ(w.messages.take(), QStringList{"warning-text " + hidden});
        EXPECT_EQ((poiSide ? w.s.POI : w.s.Dump).list.Count(), 2);
        w.messages.answers = {true};
        w.open(poiSide, {plain, outside});
        QStringList told = w.messages.take();
        told.removeAll("confirm rsOpenPOI");
        EXPECT_EQ(told, QStringList{"warning-text " + hidden});
        EXPECT_EQ((poiSide ? w.s.POI : w.s.Dump).list.Count(), 3);
    }
}

// The files are read before anything of the side changes: a reading the user gives up leaves the
// list, its file and its checks as they were, and says nothing; what a reading says comes once its
// list shows, in its order.
TEST(SeveralFiles, AGivenUpReadingLeavesTheSideAsItWas) {
    Window w;
    const QString a = w.file("a.ov2", {{"A1", "", 1, 1}, {"A2", "", 2, 2}});
    w.open(true, {a});
    w.s.POI.list.setCheckedAt(1, false);
    w.messages.take();
    const QString damaged =
        w.dir.write("d.ov2", TempDir::read(w.file("whole.ov2", {{"D1", "", 6, 6}, {"D2", "", 7, 7}})).chopped(1));
    bool shownDuringRead = false;
    w.s.RunRead = [&](const TMainState::TRead& read) -> std::optional<TSeveralRead> {
        read(); // read whole, then given up
        shownDuringRead = !w.messages.log.filter("warning").isEmpty();
        return std::nullopt;
    };
    w.open(true, {damaged});
    EXPECT_FALSE(shownDuringRead);
    EXPECT_EQ(rows(w.s.POI), "A1<> A2<>");
    EXPECT_FALSE(w.s.POI.list.CheckedAt(1));
    EXPECT_EQ(w.s.POI.label, a);
    EXPECT_EQ(w.messages.take(), QStringList{"confirm rsOpenPOI"});
    EXPECT_TRUE(w.opened.size() == 1);

    w.s.RunRead = [&](const TMainState::TRead& read) -> std::optional<TSeveralRead> {
        TSeveralRead got = read();
        shownDuringRead = !w.messages.log.filter("warning").isEmpty();
        return got;
    };
    w.messages.answers = {true};
    w.open(true, {damaged});
    EXPECT_FALSE(shownDuringRead);
    EXPECT_EQ(rows(w.s.POI), "D1<>");
    EXPECT_EQ(w.messages.take(), (QStringList{"confirm rsOpenPOI", "warning rsDamaged"}));
}

// A save tells how far it has come, and one cancelled on the way changes no file.
#include "codepage.h"
#include "fileformats.h"
#include "mainstate.h"
#include "ov2writer.h"
#include "scripted_dialogs.h"
#include "side_files.h"
#include "writeprogress.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TPOIList manyRecords(int count) {
    TPOIList records;
    for (int i = 0; i < count; ++i)
        records.Add(QByteArray(QByteArray("POI ") + QByteArray::number(i)),
                    QByteArray(QByteArray("id") + QByteArray::number(i)), i, -i);
    return records;
}

} // namespace

// Every writer of the table reports every kWriteProgressStep records with the list's length, and a
// listener that throws leaves the old file as it was, with no temporary file beside it.
TEST(WriteProgress, EveryWriterReportsAndACancelChangesNothing) {
    SetSystemCodePage(1252);
    const int count = 2 * kWriteProgressStep + 5;
    const TPOIList records = manyRecords(count);
    const TPOIBounds bounds = POIBounds(records);
    for (const TFileFormat& format : FileFormats()) {
        if (!format.CanWrite())
            continue;
        SCOPED_TRACE(format.extension);
        TempDir dir;
        const QString file =
            dir.write(QStringLiteral("pois") + QLatin1StringView(format.extension), "old bytes");
        std::vector<std::pair<int, int>> reports;
        {
            const TWriteProgressScope scope(
                [&reports](int written, int total) { reports.emplace_back(written, total); });
            format.writer(records, bounds, file, TWriteSettings{});
        }
        const std::vector<std::pair<int, int>> expected{{kWriteProgressStep, count},
                                                        {2 * kWriteProgressStep, count}};
        EXPECT_EQ(reports, expected);
        EXPECT_NE(TempDir::read(file), "old bytes");

        dir.write(QStringLiteral("pois") + QLatin1StringView(format.extension), "old bytes");
        {
            const TWriteProgressScope scope([](int written, int) {
                if (written >= 2 * kWriteProgressStep)
                    throw TSaveCancelled();
            });
            EXPECT_THROW(format.writer(records, bounds, file, TWriteSettings{}), TSaveCancelled);
        }
        EXPECT_EQ(TempDir::read(file), "old bytes");
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Outside the scope nobody listens.
        format.writer(records, bounds, file, TWriteSettings{});
        EXPECT_NE(TempDir::read(file), "old bytes");
    }
}

// The window's save with its progress: a cancel leaves the old file byte for byte, the list unsaved
// and its file name; a save to a new name that is cancelled leaves no file there. A save that goes
// through reports to the end and makes the list clean.
TEST(SaveProgress, ACancelledSaveLeavesTheOldFileAndTheListUnsaved) {
    SetSystemCodePage(1252);
    TScriptedMessages messages;
    TScriptedFiles files;
    TMainState s{messages, files};
    TempDir dir;
    const int count = 3 * kWriteProgressStep;
    const TPOIList records = manyRecords(count);
    const QByteArray old = OV2Bytes(records, POIBounds(records), TOptions{});
    const QString file = dir.write(QStringLiteral("pois.ov2"), old);
    s.OpenPOIFile(file);
    ASSERT_EQ(s.POI.list.Count(), count);
    s.NewPOI([](TPOIFields& fields) {
        fields.name = QStringLiteral("New");
        return true;
    });
    ASSERT_TRUE(s.POIChanged());

    int made = 0;
    bool cancel = true;
    std::vector<int> reports;
    s.SaveProgress = [&] {
        ++made;
        return [&](int written, int total) {
            EXPECT_EQ(total, count + 1);
            reports.push_back(written);
            if (cancel)
                throw TSaveCancelled();
        };
    };
    EXPECT_FALSE(s.SaveToCurrentFile());
    EXPECT_EQ(TempDir::read(file), old);
    EXPECT_TRUE(s.POIChanged());
    EXPECT_EQ(s.POI.label, file);
    EXPECT_EQ(made, 1);

    const QString other = dir.path(QStringLiteral("other.gpx"));
    files.answers.push_back(other);
    EXPECT_FALSE(s.bSaveClick());
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(s.POI.label, file);
    EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("pois.ov2")});
    EXPECT_TRUE(s.POIChanged());
    EXPECT_FALSE(messages.log.join(u'\n').contains(u"error")) << "a cancel is no error";

    cancel = false;
    reports.clear();
    EXPECT_TRUE(s.SaveToCurrentFile());
    EXPECT_EQ(reports,
              (std::vector<int>{kWriteProgressStep, 2 * kWriteProgressStep, 3 * kWriteProgressStep}));
    EXPECT_FALSE(s.POIChanged());
    EXPECT_NE(TempDir::read(file), old);
}

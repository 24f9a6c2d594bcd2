/*
 * Tests the list command and the general command line by running pinmarq-cli as a process. The
 * first test lists a compressed example download as text, as JSON and under several code pages.
 * The second walks a table of command lines, compares exit status, stdout and a piece of stderr,
 * and then checks the help text. The files the table needs are written while it is being
 * initialized, before its first run.
 */
#include "cli_run.h"
#include "temp_dir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The folder comes from a macro set by the build, joined to the file name as one literal.
const QString example = QStringLiteral(PINMARQ_EXAMPLES_DIR "/mydrive-account.gz");

} // namespace

TEST(CliList, PrintsEveryEntryInLoadOrder) {
    const CliRun plain = cli({QStringLiteral("list"), example});
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    const QList<QByteArray> lines = plain.out.split('\n');
    ASSERT_EQ(lines.size(), 8); // seven entries and the final line break
    // The literal is split after \xE4 because a hex escape takes every hex digit that follows, and
    // "c" is one. The single byte is then replaced by the UTF-8 form that stdout carries.
    EXPECT_EQ(lines[0], QByteArray("B\xE4"
                                   "ckerei Morgenrot\tfav-0001\t13.40495\t52.52000")
                            .replace('\xE4', "ä"));
    EXPECT_EQ(lines[6], QByteArray("Office\twork-19ac\t4.89516\t52.37021"));
    EXPECT_TRUE(plain.err.isEmpty());

    const CliRun json = cli({QStringLiteral("list"), QStringLiteral("--json"), example});
    EXPECT_EQ(json.status, 0);
    // The same place as in the text output, in whole units: 1340495 for 13.40495.
    EXPECT_TRUE(json.out.startsWith("{\"name\":\"B\xC3\xA4"
                                    "ckerei Morgenrot\",\"id\":\"fav-0001\","
                                    "\"lon\":1340495,\"lat\":5252000}\n"))
        << json.out.toStdString();
    // A download holds Unicode text: the Polish name shows whole whatever page the record strings
    // are in, also one that lacks its letters.
    const QByteArray lodz = "\"name\":\"\xC5\x81\xC3\xB3"
                            "d\xC5\xBA Fabryczna\"";
    // 1250 has all the letters of this name, while 1252 and 1253 have no Ł or ź; the name must
    // come out the same under each.
    for (const char* page : {"1250", "1252", "1253", "utf-8"}) {
        SCOPED_TRACE(page);
        const CliRun run = cli({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--codepage"),
                                QString::fromLatin1(page), example});
        EXPECT_TRUE(run.out.contains(lodz)) << run.out.toStdString();
    }
}

// Rows may lean on earlier ones: the --json row only names neg.TXT, which the row before it wrote.
// In that file longitude -5 and latitude -1234567 are in 1e-6 degree; brought to 1e-5 with the
// last digit dropped toward zero they are 0 and -123456, shown as 0.00000 and -1.23456.
TEST(CliList, ExitStatuses) {
    TempDir dir;
    const struct {
        QStringList args;
        int status;
        const char* stdoutText; // exact stdout, or nullptr to skip
        const char* stderrPart;
    } cases[] = {
        {{QStringLiteral("list"), dir.write(QStringLiteral("empty.txt"), "{}")}, 0, "", ""},
        {{QStringLiteral("list"),
          dir.write(QStringLiteral("neg.TXT"),
                    R"({"favorites":{"favorites":[{"removed":false,"favorite":{"name":"A\tB",
                                            "id":"\"q\"","location":{"longitude":-5,"latitude":-1234567}}}]}})")},
         0,
         "A B\t\"q\"\t0.00000\t-1.23456\n",
         ""},
        {{QStringLiteral("list"), QStringLiteral("--json"), dir.path(QStringLiteral("neg.TXT"))},
         0,
         "{\"name\":\"A\\u0009B\",\"id\":\"\\\"q\\\"\",\"lon\":0,\"lat\":-123456}\n",
         ""},
        {{QStringLiteral("list"), dir.write(QStringLiteral("broken.txt"), "{\"a\": [1,]}")},
         1,
         "",
         "not a readable"},
        {{QStringLiteral("list"), dir.write(QStringLiteral("plain.gz"), "{}")}, 3, "", "damaged"},
        {{QStringLiteral("list"), dir.write(QStringLiteral("root.txt"), "[]")}, 3, "", "invalid type"},
        // Entries without a place are passed over and told, with where they stand.
        {{QStringLiteral("list"), dir.write(QStringLiteral("some.csv"), "name,lat,lon\nA,1,2\nB,,\n")},
         0,
         "A\t\t2.00000\t1.00000\n",
         "1 entries without coordinates were passed over (line 3)"},
        {{QStringLiteral("list"), dir.write(QStringLiteral("none.kml"), "<kml><Placemark><Point/></Placemark></kml>")},
         3,
         "",
         "holds no POI with a place"},
        {{QStringLiteral("list"), dir.path(QStringLiteral("missing.txt"))}, 3, "", "missing.txt"},
        {{QStringLiteral("list"), dir.path(QStringLiteral("x.doc"))}, 2, "", "unknown extension"},
        {{QStringLiteral("list")}, 2, "", "exactly one FILE"},
        {{QStringLiteral("list"), example, example}, 2, "", "exactly one FILE"},
        {{QStringLiteral("list"), QStringLiteral("--codepage"), QStringLiteral("437"), example},
         2,
         "",
         "--codepage"},
        {{QStringLiteral("list"), QStringLiteral("--codepage")}, 2, "", "--codepage"},
        {{QStringLiteral("frobnicate")}, 2, "", "unknown command"},
        {{}, 2, "", "no command"},
        {{QStringLiteral("--help")}, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        // Help is the row with nullptr; its text is looked at after the loop.
        if (c.stdoutText) {
            EXPECT_EQ(r.out, QByteArray(c.stdoutText));
        }
        // An empty part is found in whatever stderr holds, so those rows ask nothing of it.
        EXPECT_TRUE(r.err.contains(c.stderrPart)) << r.err.toStdString();
    }
    EXPECT_TRUE(cli({QStringLiteral("--help")}).out.contains("Exit status"));
    // Every format is named: the seven read and written twice (list, convert's OUT), downloads once.
    const QString help = QString::fromUtf8(cli({QStringLiteral("--help")}).out);
    for (const char* extension : {".ov2", ".asc", ".itn", ".gpx", ".csv", ".kml", ".kmz"})
        EXPECT_GE(help.count(QLatin1StringView(extension)), 2) << extension;
    for (const char* extension : {".txt", ".gz"})
        EXPECT_GE(help.count(QLatin1StringView(extension)), 1) << extension;
}

#include "bytes_matcher.h"
#include "temp_dir.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ConvertRun {
    int status;
    QByteArray err;
};

ConvertRun convert(const QStringList& args, const QByteArray& sourceDateEpoch = "1715000000") {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SOURCE_DATE_EPOCH"_s, QString::fromLatin1(sourceDateEpoch));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PINMARQ_CLI), QStringList{u"convert"_s} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    return {p.exitCode(), p.readAllStandardError()};
}

// Home (no identifier) and Work (w1), the worked example of the OV2 format.
const QByteArray homeAndWorkOV2 = Hex("01 3D000000 4F741400 A1235000 5A1B8FFF 5C2D3E00"
                                      "02 12000000 4F741400 A1235000 486F6D6500"
                                      "03 16000000 5A1B8FFF 5C2D3E00 576F726B00 773100 00");

} // namespace

TEST(CliConvert, OV2ToGPXAndBack) {
    TempDir dir;
    const QString ov2 = dir.write(u"in.OV2"_s, homeAndWorkOV2);
    const QString gpx = dir.path(u"My POIs.gpx"_s);
    const ConvertRun there = convert({ov2, gpx});
    EXPECT_EQ(there.status, 0) << there.err.toStdString();
    EXPECT_TRUE(there.err.isEmpty());
    const QByteArray text = TempDir::read(gpx);
    EXPECT_TRUE(
        text.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"));
    EXPECT_TRUE(text.contains("  <name>My POIs.gpx</name>\r\n  <author>Pinmarq</author>\r\n"
                              "  <time>2024-05-06T12:53:20.000Z</time>\r\n"));
    EXPECT_TRUE(text.contains("  <wpt lat=\"40.74844\" lon=\"-73.98566\">\r\n    <name>Work</name>\r\n"
                              "    <cmt>w1</cmt>\r\n  </wpt>\r\n</gpx>\r\n"));

    // Back to OV2: the identifier returns from the comment, every coordinate as it was.
    const QString back = dir.path(u"back.ov2"_s);
    EXPECT_EQ(convert({gpx, back}).status, 0);
    EXPECT_TRUE(BytesEqual(homeAndWorkOV2, TempDir::read(back)));
}

// Names read in one code page and written in another: what the second lacks becomes "?".
TEST(CliConvert, BetweenCodePages) {
    TempDir dir;
    const QString in = dir.write(u"in.gpx"_s, "<gpx><wpt lat=\"1\" lon=\"2\"><name>\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"
                                             " \xC5\x81\xC3\xB3" "d\xC5\xBA</name></wpt></gpx>");
    const struct {
        QStringList options;
        const char* name; // the OV2 name's bytes
    } cases[] = {
        {{u"--from-codepage"_s, u"utf-8"_s, u"--to-codepage"_s, u"1253"_s}, "C1 E8 DE ED E1 20 3F 3F 64 3F"},
        {{u"--codepage"_s, u"UTF-8"_s}, "CE 91 CE B8 CE AE CE BD CE B1 20 C5 81 C3 B3 64 C5 BA"},
        {{u"--from-codepage"_s, u"utf-8"_s, u"--to-codepage"_s, u"1250"_s}, "3F 3F 3F 3F 3F 20 A3 F3 64 9F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString out = dir.path(u"out.ov2"_s);
        const ConvertRun run = convert(c.options + QStringList{in, out});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(TempDir::read(out).contains(QByteArray(Hex(c.name) + '\0')));
    }
    EXPECT_EQ(convert({u"--to-codepage"_s, u"437"_s, in, dir.path(u"x.ov2"_s)}).status, 2);
}

TEST(CliConvert, ExitStatuses) {
    TempDir dir;
    const QString good = dir.write(u"good.ov2"_s, homeAndWorkOV2);
    const QByteArray old = "existing output";
    const struct {
        const char* what;
        QStringList in; // arguments before OUT
        QString out;    // in the scratch folder, holding `old` before the run; empty: no OUT argument
        int status;
        const char* stderrPart;
        bool written; // OUT holds a new file afterwards; otherwise it is as it was
    } cases[] = {
        {"damaged input still converts",
         {dir.write(u"damaged.ov2"_s, Hex("07 55") + homeAndWorkOV2)},
         u"out.gpx"_s,
         0,
         "Warning: The file is damaged and some bytes were skipped.",
         true},
        {"empty OV2", {dir.write(u"empty.ov2"_s, {})}, u"out.gpx"_s, 1, "There are no POIs to save.", false},
        {"GPX without waypoints",
         {dir.write(u"none.gpx"_s, "<gpx><trk/></gpx>")},
         u"out.ov2"_s,
         1,
         "There are no POIs to save.",
         false},
        {"download that is not JSON",
         {dir.write(u"broken.txt"_s, "{\"a\": [1,]}")},
         u"out.ov2"_s,
         1,
         "There are no POIs to save.",
         false},
        {"unknown input extension",
         {dir.write(u"in.xls"_s, "x")},
         u"out.ov2"_s,
         2,
         "unknown extension",
         false},
        {"download as output", {good}, u"out.txt"_s, 2, "unknown extension", false},
        {"no output extension", {good}, u"out"_s, 2, "unknown extension", false},
        {"unknown option", {u"--fast"_s, good}, u"out.ov2"_s, 2, "unknown option", false},
        {"index of a GPX file", {u"--index"_s, good}, u"out.gpx"_s, 2, "--index needs an OV2 file", false},
        {"one file only", {good}, {}, 2, "IN and OUT", false},
        {"missing input", {dir.path(u"missing.gpx"_s)}, u"out.ov2"_s, 3, "missing.gpx", false},
        {"malformed GPX",
         {dir.write(u"bad.gpx"_s, "<gpx>\n<wpt>\n</gpx>")},
         u"out.ov2"_s,
         3,
         "line 3",
         false},
        {"OUT is a folder", {good}, u"folder.ov2"_s, 3, "folder.ov2", false},
    };
    QDir(dir.path({})).mkdir(u"folder.ov2"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList args = c.in;
        const QString out = c.out.isEmpty() ? QString() : dir.path(c.out);
        if (!out.isEmpty()) {
            args.append(out);
            if (!QFileInfo(out).isDir())
                dir.write(c.out, old);
        }
        const QStringList before =
            QDir(dir.path({})).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        const ConvertRun r = convert(args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.stderrPart)) << r.err.toStdString();
        // No temporary file is left behind, and nothing new appears.
        EXPECT_EQ(QDir(dir.path({})).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
        if (!out.isEmpty() && !QFileInfo(out).isDir()) {
            EXPECT_EQ(TempDir::read(out) != old, c.written);
        }
    }
}

TEST(CliList, ReadsOV2AndGPX) {
    TempDir dir;
    const QString damaged = dir.write(u"damaged.ov2"_s, homeAndWorkOV2 + Hex("09 09"));
    QProcess p;
    p.start(QStringLiteral(PINMARQ_CLI), {u"list"_s, damaged});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "Home\t\t13.40495\t52.52001\nWork\tw1\t-73.98566\t40.74844\n");
    EXPECT_TRUE(p.readAllStandardError().contains("damaged"));

    const QString gpx = dir.write(u"a.gpx"_s, "<gpx><wpt lat=\"1.5\" lon=\"-2\"><name>A</name></wpt></gpx>");
    p.start(QStringLiteral(PINMARQ_CLI), {u"list"_s, gpx});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "A\t\t-2.00000\t1.50000\n");
}

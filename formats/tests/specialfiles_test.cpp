// Inputs that are not regular files, and names that are not UTF-8: what the readers open and the
// writers create must be exactly what was named, and nothing may wait for ever.
#include "bytes_matcher.h"
#include "dump.h"
#include "error.h"
#include "nativepath.h"
#include "readfile.h"
#include "replacefile.h"
#include "temp_dir.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray native(const TempDir& dir, const QByteArray& name) {
    return QFile::encodeName(dir.path(QString())) + '/' + name;
}

// QTemporaryDir cannot remove names that are not UTF-8; these go by their bytes.
struct RemovedAfterwards {
    std::vector<QByteArray> paths;
    ~RemovedAfterwards() {
        for (const QByteArray& p : paths)
            ::unlink(p.constData());
    }
};

QByteArray readNative(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY);
    EXPECT_GE(fd, 0) << path.constData();
    QByteArray bytes(1 << 16, Qt::Uninitialized);
    const ssize_t n = fd >= 0 ? ::read(fd, bytes.data(), size_t(bytes.size())) : 0;
    ::close(fd);
    bytes.truncate(n > 0 ? qsizetype(n) : 0);
    return bytes;
}

} // namespace

TEST(NativePath, BytesThatAreNotUtf8SurviveTheRoundTrip) {
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"plain/ascii.ov2", u"plain/ascii.ov2"_s},
        {"caf\xC3\xA9.ov2", u"café.ov2"_s},
        {"caf\xE9.ov2", u"caf\uFFFD.ov2"_s},                 // Latin-1
        {"\xFF\xFE", u"\uFFFD\uFFFD"_s},                     // never UTF-8
        {"\xC3", u"\uFFFD"_s},                               // cut short at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"_s},                     // overlong "/"
        {"\xED\xB2\x80", u"\uFFFD\uFFFD\uFFFD"_s},           // an encoded surrogate
        {"\xF0\x9F\x98\x80\x80", u"\U0001F600\uFFFD"_s},     // a stray continuation byte
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"_s}, // past U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString path = PathFromNative(c.bytes);
        EXPECT_TRUE(BytesEqual(c.bytes, NativePath(path)));
        EXPECT_EQ(DisplayPath(path), c.shown);
        EXPECT_EQ(HasNonUtf8Bytes(path), c.shown.contains(QChar::ReplacementCharacter));
    }
    // A character outside the BMP is a surrogate pair, not two escaped bytes.
    EXPECT_TRUE(BytesEqual("\xF0\x9F\x98\x80", NativePath(u"\U0001F600"_s)));
}

// A FIFO is refused at once, with or without a writer; a device is read up to the limit as before.
TEST(SpecialFiles, AFifoIsRefusedAtOnceAndADeviceEndsAtTheLimit) {
    TempDir dir;
    const QString fifo = dir.path(u"fifo.ov2"_s);
    const QString fifoGz = dir.path(u"fifo.gz"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoGz).constData(), 0600), 0);
    // A writer that holds the FIFO open and never closes it: a read would wait for ever.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR);
    ASSERT_GE(writer, 0);
    const struct {
        const char* what;
        std::function<void()> read;
        QString file;
        QString cause;
    } cases[] = {
        {"FIFO without a writer", [&] { TFileContent content(fifoGz); }, fifoGz, u"not a regular file"_s},
        {"FIFO whose writer never closes", [&] { TFileContent content(fifo); }, fifo,
         u"not a regular file"_s},
        {"FIFO as a download", [&] { ReadDumpContent(fifoGz, kMaxFileContent); }, fifoGz,
         u"not a regular file"_s},
        {"endless device", [] { TFileContent content(u"/dev/zero"_s, 100000); }, u"/dev/zero"_s,
         u"longer than 100000 bytes"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        try {
            c.read();
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(c.file)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(c.cause)) << e.text().toStdString();
        }
        EXPECT_LT(clock.elapsed(), 5000);
    }
    ::close(writer);
}

TEST(SpecialFiles, NamesThatAreNotUtf8AreReadAndWrittenAsGiven) {
    TempDir dir;
    const QByteArray in = native(dir, "caf\xE9-in.ov2");
    const QByteArray out = native(dir, "caf\xE9-out.ov2");
    const RemovedAfterwards cleanup{{in, out}};
    {
        const int fd = ::open(in.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "content", 7), 7);
        ::close(fd);
    }
    EXPECT_TRUE(BytesEqual("content", TFileContent(PathFromNative(in)).Bytes()));
    ReplaceFile(PathFromNative(out), "written");
    EXPECT_TRUE(BytesEqual("written", readNative(out)));
    // Nothing was written under the name a decoder would have made of it.
    EXPECT_FALSE(QFile::exists(dir.path(u"caf\uFFFD-out.ov2"_s)));

    // Errors show the name as text.
    try {
        TFileContent missing(PathFromNative(native(dir, "gone\xE9.ov2")));
        ADD_FAILURE() << "no error";
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().contains(u"gone\uFFFD.ov2"_s)) << e.text().toStdString();
        EXPECT_FALSE(HasNonUtf8Bytes(e.text()));
    }
}

// A file dialog gives "caf\uFFFD-out.ov2" for "caf\xE9-out.ov2": saving there must not create a
// second file beside the chosen one.
TEST(SpecialFiles, ANameThatLostItsBytesIsRefusedNotWrittenBeside) {
    TempDir dir;
    const QByteArray chosen = native(dir, "caf\xE9-out.ov2");
    const RemovedAfterwards cleanup{{chosen}};
    const int fd = ::open(chosen.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString fromDialog = dir.path(u"caf\uFFFD-out.ov2"_s);
    try {
        ReplaceFile(fromDialog, "x");
        ADD_FAILURE() << "no error";
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().contains(fromDialog)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(u"not UTF-8"_s)) << e.text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(fromDialog));
    // A name that holds U+FFFD itself, with no such neighbour, is an ordinary name.
    const QString real = dir.path(u"real\uFFFD.ov2"_s);
    ReplaceFile(real, "y");
    EXPECT_TRUE(BytesEqual("y", TempDir::read(real)));
}

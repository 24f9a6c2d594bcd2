// Large files are mapped; one that another program cuts short meanwhile must end in an error, never
// in a crash or in a result read from the missing part.
#include "error.h"
#include "readfile.h"
#include "temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/mman.h>
#include <sys/wait.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype largeSize = 3 << 20; // mapped, not read

QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

qint64 sumOf(QByteArrayView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), qint64(0),
                           [](qint64 sum, char c) { return sum + static_cast<unsigned char>(c); });
}

bool runningUnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace

TEST(FileContent, AFileCutShortWhileReadIsAnError) {
    TempDir dir;
    const QByteArray bytes = pattern(largeSize);
    const QString file = dir.write(u"big.ov2"_s, bytes);
    const TFileContent content(file);
    ASSERT_EQ(content.View(), QByteArrayView(bytes));
    EXPECT_NO_THROW(content.CheckComplete());

    ASSERT_TRUE(QFile::resize(file, 1000));
    // Everything past the new end reads as zero bytes instead of ending the process.
    EXPECT_EQ(sumOf(content.View()), sumOf(QByteArrayView(bytes).first(1000)));
    try {
        content.CheckComplete();
        FAIL() << "no error";
    } catch (const PinmarqError& e) {
        EXPECT_EQ(e.text(), u"Cannot read the file \"%1\": part of it could not be read; it was cut short or a read failed meanwhile."_s.arg(file));
    }
    // A reader's own error on what it found is replaced by the cause.
    EXPECT_THROW(content.Checked([]() -> int { throw PinmarqError(u"not valid XML"_s); }), PinmarqError);
    try {
        content.Checked([]() -> int { throw PinmarqError(u"not valid XML"_s); });
    } catch (const PinmarqError& e) {
        EXPECT_TRUE(e.text().endsWith(u"a read failed meanwhile."_s)) << e.text().toStdString();
    }
}

TEST(FileContent, SmallFilesAreReadAndKeepTheirContent) {
    TempDir dir;
    const QByteArray bytes = pattern(5000);
    const QString file = dir.write(u"small.ov2"_s, bytes);
    const TFileContent content(file);
    ASSERT_TRUE(QFile::resize(file, 10));
    EXPECT_EQ(content.View(), QByteArrayView(bytes));
    EXPECT_NO_THROW(content.CheckComplete());
}

TEST(FileContentDeathTest, AFaultOutsideTheMappingsStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const QString file = dir.write(u"other.bin"_s, pattern(largeSize));
    const TFileContent content(file); // the fault handler is in place
    EXPECT_EXIT(
        {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            const auto* other =
                static_cast<const char*>(mmap(nullptr, size_t(largeSize), PROT_READ, MAP_PRIVATE, f.handle(), 0));
            f.resize(0);
            QFile::resize(file, 0);
            volatile char c = other[largeSize - 1];
            (void)c;
            std::exit(0);
        },
        // The handler that was there before takes the fault: the system's ends the process with the
        // signal, a sanitizer's reports it and exits with an error.
        [](int status) {
            return (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) ||
                   (WIFEXITED(status) && WEXITSTATUS(status) != 0 && runningUnderSanitizer());
        },
        "");
}

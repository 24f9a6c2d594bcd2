#include "bytes_matcher.h"
#include "error.h"
#include "gpxwriter.h"
#include "ov2writer.h"
#include "poi_rows.h"
#include "replacefile.h"
#include "temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

mode_t modeOf(const QString& file) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    return st.st_mode & 07777;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Makes every write beyond `bytes` in any file fail with EFBIG while it lives: a write failure
// that stops root as well, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

using Save = void (*)(const PoiSide&, const QString&);

const struct {
    const char* name;
    Save save;
} writers[] = {
    {"ReplaceFile",
     [](const PoiSide& side, const QString& file) {
         ReplaceFile(file, QByteArray(side.records.Count() * 100, 'x'));
     }},
    {"SaveOV2",
     [](const PoiSide& side, const QString& file) {
         SaveOV2(side.records, POIBounds(side.records), file, TOptions{});
     }},
    {"SaveGPX",
     [](const PoiSide& side, const QString& file) {
         SaveGPX(side.records, POIBounds(side.records), file, QDateTime::currentDateTimeUtc());
     }},
};

void addMany(PoiSide& side) {
    for (int i = 0; i < 2000; ++i)
        side.add(u"POI number %1 with a long name"_s.arg(i), u"id-%1"_s.arg(i), i, -i);
}

} // namespace

TEST(ReplaceFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    PoiSide side;
    addMany(side);
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const QByteArray old = "the only copy of the user's POIs";
        const QString file = dir.write(u"POIs.dat"_s, old);
        try {
            FileSizeLimit limit(4096);
            w.save(side, file);
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(u"too large"_s, Qt::CaseInsensitive)) << e.text().toStdString();
        }
        EXPECT_TRUE(BytesEqual(old, TempDir::read(file)));
        EXPECT_EQ(entries(QFileInfo(file).path()), QStringList{u"POIs.dat"_s});

        // Without the fault the same save replaces the file.
        w.save(side, file);
        EXPECT_GT(QFileInfo(file).size(), 4096);
        EXPECT_EQ(entries(QFileInfo(file).path()), QStringList{u"POIs.dat"_s});
    }
}

TEST(ReplaceFile, AbandonedWriteLeavesTheOldFile) {
    TempDir dir;
    const QByteArray old = "old";
    const QString file = dir.write(u"POIs.ov2"_s, old);
    // Enough output that part of it has reached the temporary file.
    auto produce = [](TByteSink& sink) {
        for (int i = 0; i < 50000; ++i) {
            sink.Bytes() += QByteArray(100, 'x');
            sink.Drain();
        }
    };
    EXPECT_THROW(ReplaceFile(file,
                             [&](TByteSink& sink) -> bool {
                                 produce(sink);
                                 throw PinmarqError(u"reading failed"_s);
                             }),
                 PinmarqError);
    EXPECT_FALSE(ReplaceFile(file, [&](TByteSink& sink) {
        produce(sink);
        return false; // nothing to save after all
    }));
    EXPECT_FALSE(ReplaceFile(dir.path(u"new.ov2"_s), [](TByteSink&) { return false; }));
    EXPECT_TRUE(BytesEqual(old, TempDir::read(file)));
    EXPECT_EQ(entries(dir.path({})), QStringList{u"POIs.ov2"_s});
}

TEST(ReplaceFile, HeaderWrittenLastReachesTheFile) {
    TempDir dir;
    const QString file = dir.path(u"out.ov2"_s);
    ASSERT_TRUE(ReplaceFile(file, [](TByteSink& sink) {
        sink.Bytes() += "HEAD";
        for (int i = 0; i < 30000; ++i) {
            sink.Bytes() += QByteArray(100, char('a' + i % 26));
            sink.Drain();
        }
        sink.Overwrite(1, "ea");               // long since handed on to the file
        sink.Overwrite(sink.Size() - 2, "!!"); // still in memory
        return true;
    }));
    const QByteArray bytes = TempDir::read(file);
    ASSERT_EQ(bytes.size(), 4 + 30000 * 100);
    EXPECT_TRUE(bytes.startsWith("HeaD"));
    EXPECT_TRUE(bytes.endsWith(QByteArray(QByteArray(98, char('a' + 29999 % 26)) + "!!")));
}

TEST(ReplaceFile, TargetThatCannotBeCreated) {
    TempDir dir;
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"missing folder", dir.path(u"no/such/folder/a.ov2"_s)},
        {"a folder", dir.path(QString())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReplaceFile(c.file, "abc");
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(c.file)) << e.text().toStdString();
        }
        EXPECT_EQ(entries(dir.path(QString())), QStringList{});
    }
}

TEST(ReplaceFile, Permissions) {
    TempDir dir;
    const mode_t savedMask = ::umask(027);
    const QString fresh = dir.path(u"new.ov2"_s);
    ReplaceFile(fresh, "new");
    EXPECT_EQ(modeOf(fresh), mode_t(0640)); // 0666 less the umask

    ::umask(0);
    const QString fresh2 = dir.path(u"new2.ov2"_s);
    ReplaceFile(fresh2, "new");
    EXPECT_EQ(modeOf(fresh2), mode_t(0666));

    const QString existing = dir.write(u"old.ov2"_s, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0604), 0);
    ReplaceFile(existing, "replaced");
    EXPECT_EQ(modeOf(existing), mode_t(0604));
    EXPECT_TRUE(BytesEqual("replaced", TempDir::read(existing)));
    ::umask(savedMask);
}

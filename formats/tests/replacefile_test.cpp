/*
 * Checks that a save either puts the complete new content in place or leaves the old file as it
 * was with no temporary file beside it. Content reaches ReplaceFile as finished bytes or from a
 * callback that fills a TByteSink, and the OV2 and GPX writers are put through the same write
 * failure. The umask, the file size limit, signal handling and the switch to named temporary files
 * belong to the whole process, so they are set back after use or changed only in a forked child,
 * where the tests that end the process or change its user do their work.
 */
#include "bytes_matcher.h"
#include "error.h"
#include "gpxwriter.h"
#include "ov2writer.h"
#include "poi_rows.h"
#include "replacefile.h"
#include "temp_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The mask drops the file type and keeps the permission, set-ID and sticky bits. If stat fails,
// the test is marked as failed and the result is 0 from the cleared structure.
mode_t modeOf(const QString& file) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    return st.st_mode & 07777;
}

// Hidden entries must be listed, since named temporary files begin with a dot and would otherwise
// go unnoticed.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Makes every write beyond `bytes` in any file fail with EFBIG while it lives: a write failure
// that stops root as well, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, and only
        // when it is ignored does the write return EFBIG.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit goes down. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the old handler returns, so no write in between can meet the
        // low limit with the signal active.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

using Save = void (*)(const PoiSide&, const QString&);

// For the 2000 entries of addMany each writer has to exceed the 4096 bytes that the failure test
// allows; the first row gives 2000 * 100 = 200000 bytes.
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
            // Lives only inside the try block, so the limit is gone before the checks and the
            // second save below, whether or not the save throws.
            FileSizeLimit limit(4096);
            w.save(side, file);
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
            // Matches the system's message for EFBIG, "File too large", which shows that the cause
            // reaches the user along with the file name.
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
        // Makes 50000 * 100 = 5000000 bytes, offered to the file after every 100.
        for (int i = 0; i < 50000; ++i) {
            sink.Bytes() += QByteArray(100, 'x');
            sink.Drain();
        }
    };
    // The return type is spelled out because a body that only throws would be deduced as void,
    // while the callback has to give a bool.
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
    // With no earlier file, a callback that returns false must not create one; the listing below
    // would show new.ov2.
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
        // Offsets count from the start of the output, bytes already handed on included. Replacing
        // the two bytes from offset 1 turns HEAD into HeaD.
        sink.Overwrite(1, "ea");               // long since handed on to the file
        sink.Overwrite(sink.Size() - 2, "!!"); // still in memory
        return true;
    }));
    const QByteArray bytes = TempDir::read(file);
    ASSERT_EQ(bytes.size(), 4 + 30000 * 100);
    EXPECT_TRUE(bytes.startsWith("HeaD"));
    // The last block has i = 29999, and 29999 % 26 is 21, the letter v; the file therefore ends in
    // 98 of them and the two exclamation marks.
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
        // Neither the missing folders nor a temporary file may appear.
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
    // Saved after the umask changed to 0: a mask remembered from the first save would show here as
    // 0640.
    const QString fresh2 = dir.path(u"new2.ov2"_s);
    ReplaceFile(fresh2, "new");
    EXPECT_EQ(modeOf(fresh2), mode_t(0666));

    const QString existing = dir.write(u"old.ov2"_s, "old");
    // 0604 is neither of the modes that new files got above, so it can only come from the file
    // being replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0604), 0);
    ReplaceFile(existing, "replaced");
    EXPECT_EQ(modeOf(existing), mode_t(0604));
    EXPECT_TRUE(BytesEqual("replaced", TempDir::read(existing)));
    ::umask(savedMask);
}

namespace {

// Switches every replacement to named temporary files while it lives.
struct NamedTemporaries {
    // The destructor switches the setting off instead of restoring an earlier state, so two of
    // these must not be nested.
    NamedTemporaries() { UseNamedTemporaryFiles(true); }
    ~NamedTemporaries() { UseNamedTemporaryFiles(false); }
};

// Sets both access and modification time to that many seconds ago. A failed assertion leaves only
// this helper, and the calling test goes on.
void setAge(const QString& file, time_t seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

// Runs `child` in a forked process and returns its wait status.
int inChild(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    // The child must not return into the test. _exit also skips the exit handlers and the flushing
    // of output buffers that it copied from the parent.
    if (pid == 0)
        ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

// Where a named temporary file is needed, it is hidden and recognisable; what a killed save left
// behind is removed by the next save in that folder once it is a day old, and nothing else is.
TEST(ReplaceFile, NamedTemporaryFilesAreHiddenAndStaleOnesRemoved) {
    const NamedTemporaries named;
    TempDir dir;
    const QString file = dir.write(u"POIs.ov2"_s, "old");
    // Each name lacks one mark of a stale temporary file: the first is only an hour old, the
    // second has five characters after the dash instead of six, the third has no leading dot, and
    // the last has no pinmarq part.
    const QStringList kept = {u".POIs.ov2.pinmarq-fresh1"_s, u".other.gpx.pinmarq-abc12"_s,
                              u"POIs.ov2.pinmarq-old123"_s, u".notes.txt"_s};
    // The two added names have all the marks and must go. One belongs to another file, x.gpx, so
    // the cleaning covers the folder and not just leftovers of the file being saved.
    for (const QString& name : kept + QStringList{u".POIs.ov2.pinmarq-Old123"_s, u".x.gpx.pinmarq-999999"_s})
        dir.write(name, "left behind");
    for (const QString& name : {u".POIs.ov2.pinmarq-Old123"_s, u".x.gpx.pinmarq-999999"_s,
                                u".other.gpx.pinmarq-abc12"_s, u"POIs.ov2.pinmarq-old123"_s, u".notes.txt"_s})
        setAge(dir.path(name), 2 * 24 * 60 * 60);
    setAge(dir.path(u".POIs.ov2.pinmarq-fresh1"_s), 60 * 60); // perhaps another save under way

    QStringList during;
    ReplaceFile(file, [&](TByteSink& sink) {
        // Taken inside the callback, the only moment at which the save's own temporary file can be
        // seen.
        during = entries(dir.path({}));
        sink.Bytes() += "new";
        return true;
    });
    EXPECT_TRUE(BytesEqual("new", TempDir::read(file)));
    QStringList expected = kept + QStringList{u"POIs.ov2"_s};
    // Both lists are sorted the same way, because a folder listing has its own order.
    expected.sort();
    QStringList after = entries(dir.path({}));
    after.sort();
    EXPECT_EQ(after, expected);
    const QStringList ours =
        QStringList(during).filter(QRegularExpression(u"^\\.POIs\\.ov2\\.pinmarq-[A-Za-z0-9]{6}$"_s));
    // The stale Old123 file matches the pattern too and would make three, so the cleaning has to
    // be done before the callback runs.
    EXPECT_EQ(ours.size(), 2) << during.join(u' ').toStdString(); // the fresh one and the save's own
}

// SIGINT, SIGTERM or SIGHUP in the middle of a save removes its temporary file and still ends the
// process by that signal; the old file stays.
TEST(ReplaceFile, EndingSignalRemovesTheTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const QString file = dir.write(u"POIs.ov2"_s, "old");
        const int status = inChild([&] {
            // Switch and signal handlers are set after the fork, so the test process keeps its
            // own.
            UseNamedTemporaryFiles(true);
            RemoveTemporaryFileOnSignals();
            ReplaceFile(file, [&](TByteSink& sink) {
                sink.Bytes() += QByteArray(1 << 20, 'x');
                sink.Drain();
                ::raise(signal);
                return true;
            });
            // Reached only if the signal did not end the process; the status is then a normal exit
            // and the check below fails.
            return 0;
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(entries(dir.path({})), QStringList{u"POIs.ov2"_s});
        EXPECT_TRUE(BytesEqual("old", TempDir::read(file)));
    }
}

// The owner and group stay where the saver may set them; a group that cannot be kept is told.
TEST(ReplaceFile, OwnerAndGroupAreKept) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to others needs root";
    constexpr uid_t owner = 54321;
    constexpr gid_t group = 54322;
    TempDir dir;
    const QString file = dir.write(u"shared.ov2"_s, "old");
    const QByteArray path = QFile::encodeName(file);
    ASSERT_EQ(::chown(path.constData(), owner, group), 0);
    ASSERT_EQ(::chmod(path.constData(), 0660), 0);
    for (const bool named : {false, true}) {
        UseNamedTemporaryFiles(named);
        // An empty result means there is nothing to warn about. The second round replaces the file
        // left by the first, so owner, group and mode must survive both kinds of temporary file in
        // turn.
        EXPECT_EQ(ReplaceFile(file, "by root"), QString());
        UseNamedTemporaryFiles(false);
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0660));
    }

    // Another user, not in the group, may write in the folder and saves: the file becomes theirs, and
    // the group's members lose what they had, which the warning says.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path({})).constData(), 0777), 0);
    // Others may only read this file. The save can still work, because putting a new file in its
    // place takes write access to the folder, not to the old file.
    ASSERT_EQ(::chmod(path.constData(), 0664), 0);
    // The child has its own copy of memory, so the warning has to come back through a pipe. The
    // parent waits for the child's end before it reads, so the text must fit into the pipe's
    // buffer.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const int status = inChild([&] {
        // The user must change last: without root's rights the process could no longer drop its
        // groups. Exit status 2 means this step failed, 3 that the warning was not written in
        // full.
        if (::setgroups(0, nullptr) != 0 || ::setgid(owner + 10) != 0 || ::setuid(owner + 10) != 0)
            return 2;
        const QByteArray warning = ReplaceFile(file, "by another").toUtf8();
        return ::write(pipe[1], warning.constData(), size_t(warning.size())) == warning.size() ? 0 : 3;
    });
    ::close(pipe[1]);
    char buffer[1000] = {};
    // With the write end closed, an empty warning makes this return 0 instead of waiting. Zero or
    // an error becomes an empty string below, and the search for the warning text then fails.
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer - 1);
    ::close(pipe[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const QString warning = QString::fromUtf8(buffer, n > 0 ? n : 0);
    EXPECT_TRUE(warning.contains(u"group could not be kept"_s)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(file)) << warning.toStdString();
    EXPECT_TRUE(BytesEqual("by another", TempDir::read(file)));
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, owner + 10);
    // The mode stays 0664 even though the file now belongs to user 54331.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0664));
}

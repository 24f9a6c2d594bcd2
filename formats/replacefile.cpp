#include "replacefile.h"

#include "error.h"
#include "filesync.h"
#include "nativepath.h"

#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(DisplayPath(fileName), cause));
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

const QByteArray temporaryMark = ".pinmarq-";
constexpr int randomLength = 6;
constexpr int nameMax = 255;

// The named temporary files under way, for the signal handler, which may only read them: a slot's
// path is complete before its state becomes `pendingSet` and stays until the state is lowered. One
// save runs at a time, besides the scratch file of an indexed convert.
enum PendingState { pendingFree, pendingFilling, pendingSet };
struct Pending {
    char path[PATH_MAX + 1];
    std::atomic<int> state{pendingFree};
};
Pending pending[2];
bool namedOnly = false;

// The slot now holding `path`, or -1 when none is free or the path is too long.
int setPending(const QByteArray& path) {
    if (path.size() > PATH_MAX)
        return -1;
    for (int slot = 0; slot < int(std::size(pending)); ++slot) {
        int expected = pendingFree;
        if (pending[slot].state.compare_exchange_strong(expected, pendingFilling)) {
            std::memcpy(pending[slot].path, path.constData(), size_t(path.size()) + 1);
            pending[slot].state.store(pendingSet);
            return slot;
        }
    }
    return -1;
}

void clearPending(int slot) {
    if (slot >= 0)
        pending[slot].state.store(pendingFree);
}

void onEndingSignal(int signal) {
    for (const Pending& p : pending)
        if (p.state.load() == pendingSet)
            ::unlink(p.path);
    // The handler was installed with SA_RESETHAND: the signal now ends the process as it would have.
    ::raise(signal);
}

bool isOurTemporaryName(const char* name) {
    const qsizetype length = qsizetype(std::strlen(name));
    const qsizetype tail = temporaryMark.size() + randomLength;
    if (name[0] != '.' || length < 2 + tail ||
        std::memcmp(name + length - tail, temporaryMark.constData(), size_t(temporaryMark.size())) != 0)
        return false;
    for (const char* p = name + length - randomLength; *p; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')))
            return false;
    return true;
}

// Temporary files of ours that a killed process left behind: named by us, regular, ours, and not
// touched for a day (a save under way writes to its file all the time).
void removeStaleTemporaries(const QByteArray& folder) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t dayAgo = ::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOurTemporaryName(entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && st.st_mtime < dayAgo)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// A file dialog hands back names as text, in which bytes that are not UTF-8 became U+FFFD; writing
// under such a name would create a second file beside the one the user chose.
void refuseLossyName(const QString& fileName, const QByteArray& folder, const QByteArray& base) {
    const QString shown = PathFromNative(base);
    if (!shown.contains(QChar::ReplacementCharacter))
        return;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    bool lossy = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = PathFromNative(QByteArrayView(entry->d_name));
        if (HasNonUtf8Bytes(name) && DisplayPath(name) == shown) {
            lossy = true;
            break;
        }
    }
    ::closedir(dir);
    if (lossy)
        fail(fileName,
             QStringLiteral("the folder holds a file of that name with bytes that are not UTF-8, which "
                            "this name cannot keep; nothing was written. Name the file on the command "
                            "line, or rename it."));
}

QByteArray randomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray s(randomLength, Qt::Uninitialized);
    for (char& c : s)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return s;
}

// The temporary file: unnamed where the system allows (nothing is left if the process dies),
// otherwise ".OUT.pinmarq-XXXXXX". It is removed unless committed. `access` is O_WRONLY, or O_RDWR
// for one that is read back.
class TTemporary {
public:
    TTemporary(const QString& fileName, const QByteArray& folder, const QByteArray& base,
               int access = O_WRONLY)
        : fileName_(fileName) {
        // The name part is cut so that the whole stays a valid name.
        prefix_ =
            folder + "/." + base.left(nameMax - 1 - temporaryMark.size() - randomLength) + temporaryMark;
#ifdef O_TMPFILE
        // 0666 less the umask, as for any new file; an existing file's mode follows later.
        if (!namedOnly) {
            fd_ = ::open(folder.constData(), O_TMPFILE | access | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                return;
        }
#endif
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = prefix_ + randomSuffix();
            fd_ = ::open(name.constData(), O_CREAT | O_EXCL | access | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ >= 0) {
                // Published only once it is ours: a handler must never remove another's file.
                pendingSlot_ = setPending(name);
                name_ = name;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        fail(fileName, systemError(errno));
    }
    ~TTemporary() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlink(name_.constData());
        clearPending(pendingSlot_);
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;

    int fd() const { return fd_; }

    // Puts the written file in place of `target`.
    void commit(const QByteArray& target) {
        if (name_.isEmpty()) {
            // An unnamed file gets a name first: linkat cannot replace an existing one.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
            for (int attempt = 0; attempt < 100 && name_.isEmpty(); ++attempt) {
                const QByteArray name = prefix_ + randomSuffix();
                const int linked =
                    ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
                if (linked == 0) {
                    pendingSlot_ = setPending(name);
                    name_ = name;
                } else if (errno != EEXIST)
                    fail(fileName_, systemError(errno));
            }
            if (name_.isEmpty())
                fail(fileName_, systemError(EEXIST));
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail(fileName_, systemError(errno));
        if (::rename(name_.constData(), target.constData()) != 0)
            fail(fileName_, systemError(errno));
        name_.clear();
        clearPending(std::exchange(pendingSlot_, -1));
    }

private:
    QString fileName_;
    QByteArray prefix_;
    QByteArray name_;
    int fd_ = -1;
    int pendingSlot_ = -1;
};

// The folder and the name of the path `target`.
std::pair<QByteArray, QByteArray> folderAndBase(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return {slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash),
            target.sliced(slash + 1)};
}

QString groupName(gid_t gid) {
    if (const group* g = ::getgrgid(gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

// Gives the new file the old one's owner and group where the saver may, and its permissions. Only a
// privileged saver may give a file away, so a refused owner is passed over; a refused group narrows
// or widens who may use the file and is told.
QString keepOwnerAndMode(int fd, const struct stat& old, const QString& fileName) {
    QString warning;
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        fail(fileName, systemError(errno));
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM)
                fail(fileName, systemError(errno));
            if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
                const mode_t groupBits = (old.st_mode >> 3) & 7;
                const mode_t otherBits = old.st_mode & 7;
                if (groupBits != otherBits)
                    warning = QStringLiteral("The file \"%1\" was saved, but its group could not be kept: it "
                                             "belonged to the group \"%2\" and now belongs to \"%3\", so the "
                                             "members of \"%2\" may no longer use it as before.")
                                  .arg(DisplayPath(fileName), groupName(old.st_gid), groupName(now.st_gid));
            }
        }
    }
    // After fchown, which clears the set-user-ID and set-group-ID bits. A file system without
    // permissions (vfat) refuses the call and shows its own.
    ::fchmod(fd, old.st_mode & 07777);
    return warning;
}

} // namespace

TReplaceResult ReplaceFile(const QString& fileName, const std::function<bool(TByteSink&)>& write) {
    QByteArray target = NativePath(fileName);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0; // follows links
    if (exists) {
        // Only a regular file is replaced. Anything else at the name (a device, a FIFO, a socket, or
        // a link to one) would be swapped for a regular file by the rename at the end, and a folder
        // cannot be.
        if (S_ISDIR(old.st_mode))
            fail(fileName, QStringLiteral("it is a folder; nothing was changed."));
        if (!S_ISREG(old.st_mode))
            fail(fileName,
                 QStringLiteral("it is not a regular file (a device, FIFO or socket, or a link to one); "
                                "nothing was changed."));
        // A link to a regular file stays a link: the file it points to is replaced.
        struct stat link {};
        if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            char resolved[PATH_MAX];
            if (!::realpath(target.constData(), resolved))
                fail(fileName, systemError(errno));
            target = QByteArray(resolved);
        }
    } else if (errno != ENOENT) {
        fail(fileName, systemError(errno));
    }
    const auto [folder, base] = folderAndBase(target);
    if (base.isEmpty())
        fail(fileName, QStringLiteral("it is a folder; nothing was changed."));
    if (!exists)
        refuseLossyName(fileName, folder, base);
    removeStaleTemporaries(folder);

    TTemporary file(fileName, folder, base);
    const int fd = file.fd();
    TReplaceResult result;
    if (exists)
        result.warning = keepOwnerAndMode(fd, old, fileName);
    const auto failed = [&](int error) { fail(fileName, systemError(error)); };
    TByteSink sink(PositionalFile(fd, failed, true));
    if (!write(sink))
        return result;
    sink.Finish();
    // A file system that reports a full disk only when the data reaches it must not get the old file
    // renamed away.
    if (const int error = SyncData(fd))
        failed(error);
    file.commit(target);
    result.written = true;
    return result;
}

QString ReplaceFile(const QString& fileName, QByteArrayView bytes) {
    const TReplaceResult written = ReplaceFile(fileName, [bytes](TByteSink& sink) {
        sink.Bytes().append(bytes.data(), bytes.size());
        return true;
    });
    return written.warning;
}

struct TScratchFile::Temporary : TTemporary {
    using TTemporary::TTemporary;
};

TScratchFile::TScratchFile(const QString& fileName) {
    const auto [folder, base] = folderAndBase(NativePath(fileName));
    if (base.isEmpty())
        fail(fileName, QStringLiteral("it is a folder; nothing was changed."));
    file_ = std::make_unique<Temporary>(fileName, folder, base, O_RDWR);
}

TScratchFile::~TScratchFile() = default;

int TScratchFile::Handle() const {
    return file_->fd();
}

void UseNamedTemporaryFiles(bool named) {
    namedOnly = named;
}

void RemoveTemporaryFileOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue; // nohup, or a shell's background job: ignored it stays
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

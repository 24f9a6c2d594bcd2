#pragma once

#include "bytesink.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

// What a replacement did: whether the file was written, and a warning for the user when it was
// written but something of the old file could not be kept (see ReplaceFile).
struct TReplaceResult {
    bool written = false;
    QString warning;
    explicit operator bool() const { return written; }
};

// Replaces the file in one step: `write` produces the content into a temporary file in the same
// folder, which is flushed to disk and then renamed over the target. When anything fails, an
// exception from `write` included, the old file is left as it was, no temporary file remains, and
// a PinmarqError names the file and the cause. When `write` returns false nothing is replaced
// either, and `written` is false.
//
// An existing file keeps its permissions, and its owner and group where the saver may set them;
// when the group cannot be kept and it could read or write more than others, the result carries a
// warning that says so. A new file gets read and write for everyone less the umask.
//
// Where the system cannot create an unnamed temporary file (vfat, exFAT, NFS, FUSE), the temporary
// file is named ".OUT.pinmarq-XXXXXX" beside OUT; ones of that kind older than a day, left by a
// process that was killed, are removed from the folder on the next save there.
//
// `fileName` is a path as NativePath takes it. A name that holds U+FFFD where the folder has a name
// that differs only in bytes that are not UTF-8 (a file dialog's text for such a name) is refused
// rather than written beside it.
TReplaceResult ReplaceFile(const QString& fileName, const std::function<bool(TByteSink&)>& write);
// The same for bytes at hand; returns the warning, empty when there is none.
QString ReplaceFile(const QString& fileName, QByteArrayView bytes);

// A temporary file beside `fileName` for content that is read back rather than put in its place, such
// as the plain records of an indexed convert. It is made and removed as a replacement's temporary
// file is: unnamed where the system allows; otherwise ".NAME.pinmarq-XXXXXX", removed on the signals
// below and, once a day old, by the next replacement in its folder. Open for reading and writing;
// gone with this object. Raises a PinmarqError naming `fileName` when it cannot be made.
class TScratchFile {
public:
    explicit TScratchFile(const QString& fileName);
    ~TScratchFile();
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    int Handle() const;

private:
    struct Temporary;
    std::unique_ptr<Temporary> file_;
};

// Removes the named temporary files of a replacement and of a scratch file under way when SIGINT,
// SIGTERM or SIGHUP ends the process, then lets the signal end it as before. Signals that are
// ignored stay ignored.
void RemoveTemporaryFileOnSignals();

// Makes every replacement use a named temporary file, as file systems without unnamed ones get;
// tests take that way on any file system with it.
void UseNamedTemporaryFiles(bool named);

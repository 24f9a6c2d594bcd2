#include "indexedconvert.h"

#include "error.h"
#include "filesync.h"
#include "indexpoints.h"
#include "mappedfile.h"
#include "nativepath.h"
#include "ov2index.h"
#include "replacefile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(DisplayPath(fileName), cause));
}

// The plain file's `size` bytes read back into memory of their own, where it cannot be mapped.
QByteArray readBack(int fd, qint64 size, const QString& out) {
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(size - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            fail(out, got < 0 ? qt_error_string(errno) : QStringLiteral("its temporary file was cut short."));
        done += got;
    }
    return bytes;
}

} // namespace

TConvertResult ConvertPOIFileIndexed(const QString& in, const QString& out) {
    // Named, hidden and removed as a save's temporary file is, also when a signal ends the convert.
    const TScratchFile plain(out);
    TConvertResult result;
    TIndexPointCollector places;
    {
        // Gone before the indexed file is written, with its buffer.
        TByteSink sink(PositionalFile(
            plain.Handle(), [&](int error) { fail(out, qt_error_string(error)); }, false));
        result = ConvertPOIFileToOV2(in, sink, &places);
        if (result.count == 0)
            return result;
        sink.Finish();
    }
    struct stat st {};
    if (::fstat(plain.Handle(), &st) != 0)
        fail(out, qt_error_string(errno));
    // Mapped, the plain file's pages are the ones just written: reading it into memory of its own
    // would take as much fresh memory again, which costs more than the gathering saves on it.
    const TMappedFile mapped(plain.Handle(), st.st_size);
    const QByteArray read = mapped.IsMapped() ? QByteArray() : readBack(plain.Handle(), st.st_size, out);
    const QByteArrayView content = mapped.IsMapped() ? mapped.View() : QByteArrayView(read);
    const auto checkComplete = [&] {
        if (mapped.WasCut())
            fail(out, QStringLiteral("its temporary file could not be read back; it was cut short or a read "
                                     "failed meanwhile."));
    };
    try {
        result.warning = ReplaceFile(out, [&](TByteSink& indexed) {
                             if (places.Count() == size_t(result.count))
                                 WriteIndexedOV2(content, places.Take(), indexed);
                             else // read as a whole list, whose writer gives no places
                                 WriteIndexedOV2(content, indexed);
                             checkComplete(); // before the old file is replaced
                             return true;
                         }).warning;
    } catch (...) {
        checkComplete(); // an error from content cut short is reported as such
        throw;
    }
    return result;
}

#include "indexedconvert.h"

#include "bigarray.h"
#include "error.h"
#include "filesync.h"
#include "indexpoints.h"
#include "ov2index.h"
#include "replacefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <exception>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, cause));
}

// Reads the whole plain file back, into huge pages (see TBigArray): the records are gathered in
// another order, which goes faster through them than through the file's small pages.
TBigArray<char> readBack(int fd, qint64 size, const QString& out) {
    TBigArray<char> bytes;
    bytes.reserve(size_t(size));
    for (qint64 done = 0; done < size;) {
        const ssize_t read = ::pread(fd, bytes.data() + done, size_t(size - done), done);
        if (read <= 0)
            fail(out, read < 0 ? qt_error_string(errno) : QStringLiteral("the temporary file was cut short"));
        done += read;
    }
    return bytes;
}

} // namespace

TConvertResult ConvertPOIFileIndexed(const QString& in, const QString& out) {
    QTemporaryFile plain(QFileInfo(out).absoluteDir().filePath(QStringLiteral(".pinmarq-XXXXXX.ov2")));
    if (!plain.open())
        fail(out, plain.errorString());
    const int fd = plain.handle();
    auto check = [&](int error) {
        if (error != 0)
            fail(out, qt_error_string(error));
    };
    TConvertResult result;
    TIndexPointCollector places;
    qint64 size = 0;
    {
        // Gone before the indexed file is written, with its buffer.
        qint64 end = 0;
        TByteSink sink(TByteSink::File{[&](const QByteArray& bytes) {
                                           check(WriteAt(fd, bytes, end));
                                           end += bytes.size();
                                       },
                                       [&](qint64 offset, QByteArrayView bytes) { check(WriteAt(fd, bytes, offset)); },
                                       [&] {
                                           check(TruncateToZero(fd));
                                           end = 0;
                                       }});
        result = ConvertPOIFileToOV2(in, sink, &places);
        if (result.count == 0)
            return result;
        sink.Finish();
        size = sink.Size();
    }
    TBigArray<char> bytes;
    const auto write = [&](const std::function<void(QByteArrayView, TByteSink&)>& index) {
        result.warning = ReplaceFile(out, [&](TByteSink& indexed) {
                             index(QByteArrayView(bytes.data(), size), indexed);
                             return true;
                         }).warning;
    };
    if (places.Count() != size_t(result.count)) { // read as a whole list, whose writer gives no places
        bytes = readBack(fd, size, out);
        plain.remove();
        write([](QByteArrayView view, TByteSink& indexed) { WriteIndexedOV2(view, indexed); });
        return result;
    }
    // The plan needs the places only: the file is read back meanwhile.
    std::exception_ptr failed;
    std::thread reader([&] {
        try {
            bytes = readBack(fd, size, out);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    TIndexPoints points = places.Take();
    std::optional<TIndexLayout> layout;
    try {
        layout = PlanIndex(points, size);
    } catch (...) {
        reader.join();
        throw;
    }
    reader.join();
    if (failed)
        std::rethrow_exception(failed);
    plain.remove();
    write([&](QByteArrayView view, TByteSink& indexed) { WriteIndexLayout(view, points, *layout, indexed); });
    return result;
}

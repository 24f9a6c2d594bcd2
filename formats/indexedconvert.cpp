#include "indexedconvert.h"

#include "bigarray.h"
#include "error.h"
#include "indexpoints.h"
#include "ov2index.h"
#include "replacefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, cause));
}

} // namespace

TConvertResult ConvertPOIFileIndexed(const QString& in, const QString& out) {
    QTemporaryFile plain(QFileInfo(out).absoluteDir().filePath(QStringLiteral(".pinmarq-XXXXXX.ov2")));
    if (!plain.open())
        fail(out, plain.errorString());
    auto check = [&](bool done) {
        if (!done)
            fail(out, plain.errorString());
    };
    TConvertResult result;
    TIndexPointCollector places;
    {
        // Gone before the indexed file is written, with its buffer.
        TByteSink sink(TByteSink::File{
            [&](const QByteArray& bytes) { check(plain.write(bytes) == bytes.size()); },
            [&](qint64 offset, QByteArrayView bytes) {
                const qint64 end = plain.pos();
                check(plain.seek(offset) && plain.write(bytes.data(), bytes.size()) == bytes.size() &&
                      plain.seek(end));
            },
            [&] { check(plain.resize(0) && plain.seek(0)); }});
        result = ConvertPOIFileToOV2(in, sink, &places);
        if (result.count == 0)
            return result;
        sink.Finish();
    }
    // Read back rather than mapped: the records are gathered in another order, which goes faster
    // through the huge pages of a TBigArray than through the file's small ones.
    check(plain.flush() && plain.seek(0));
    const qint64 size = plain.size();
    TBigArray<char> bytes;
    bytes.reserve(size_t(size));
    for (qint64 done = 0; done < size;) {
        const qint64 read = plain.read(bytes.data() + done, size - done);
        if (read <= 0)
            fail(out, read < 0 ? plain.errorString() : QStringLiteral("the temporary file was cut short"));
        done += read;
    }
    plain.remove();
    const QByteArrayView view(bytes.data(), size);
    result.warning = ReplaceFile(out, [&](TByteSink& indexed) {
        if (places.Count() == size_t(result.count))
            WriteIndexedOV2(view, places.Take(), indexed);
        else // read as a whole list, whose writer gives no places
            WriteIndexedOV2(view, indexed);
        return true;
    }).warning;
    return result;
}

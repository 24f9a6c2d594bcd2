#include "indexedconvert.h"

#include "error.h"
#include "ov2index.h"
#include "readfile.h"
#include "replacefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <deque>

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
    // The records' places and offsets, noted as they are written, spare reading the plain file for
    // them. In blocks, so that no vector grows to twice its size on the way.
    std::deque<TIndexPoint> seen;
    const TOV2RecordWatch watch{[&](qint64 offset, qint64 long_, qint64 lat) {
                                    seen.push_back({qint32(long_), qint32(lat), quint32(offset)});
                                },
                                [&] { seen.clear(); }};
    bool watched = false;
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
        watched = ConvertPOIFileToOV2(in, sink, watch, result);
        if (result.count == 0)
            return result;
        sink.Finish();
    }
    check(plain.flush());
    std::vector<TIndexPoint> points;
    if (watched) {
        // Offsets past 4 GB do not fit; WriteIndexedOV2 refuses such a file by its size.
        points.assign(seen.begin(), seen.end());
        seen = {};
    }
    const TFileContent content(plain.fileName());
    content.Checked([&] {
        return ReplaceFile(out, [&](TByteSink& indexed) {
            if (watched)
                WriteIndexedOV2(content.View(), std::move(points), indexed);
            else
                WriteIndexedOV2(content.View(), indexed);
            return true;
        });
    });
    return result;
}

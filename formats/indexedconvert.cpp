#include "indexedconvert.h"

#include "error.h"
#include "ov2index.h"
#include "readfile.h"
#include "replacefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>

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
    // them. In blocks, so that no vector grows to twice its size on the way, each large enough to
    // be given back to the system when freed.
    constexpr size_t blockPoints = 1 << 16;
    std::vector<std::unique_ptr<TIndexPoint[]>> seen;
    size_t seenCount = 0;
    const TOV2RecordWatch watch{[&](qint64 offset, qint64 long_, qint64 lat) {
                                    if (seenCount % blockPoints == 0)
                                        seen.push_back(std::make_unique_for_overwrite<TIndexPoint[]>(blockPoints));
                                    seen.back()[seenCount++ % blockPoints] = {qint32(long_), qint32(lat), quint32(offset)};
                                },
                                [&] {
                                    seen.clear();
                                    seenCount = 0;
                                }};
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
        points.reserve(seenCount);
        for (size_t i = 0; i < seenCount; i += blockPoints)
            points.insert(points.end(), seen[i / blockPoints].get(),
                          seen[i / blockPoints].get() + std::min(blockPoints, seenCount - i));
        seen.clear();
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

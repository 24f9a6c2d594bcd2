#include "indexedconvert.h"

#include "error.h"
#include "ov2index.h"
#include "readfile.h"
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
        result = ConvertPOIFileToOV2(in, sink);
        if (result.count == 0)
            return result;
        sink.Finish();
    }
    check(plain.flush());
    const TFileContent content(plain.fileName());
    content.Checked([&] {
        return ReplaceFile(out, [&](TByteSink& indexed) {
            WriteIndexedOV2(content.View(), indexed);
            return true;
        });
    });
    return result;
}

#include "indexedconvert.h"

#include "error.h"
#include "filesync.h"
#include "indexpoints.h"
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
    TConvertResult result;
    TIndexPointCollector places;
    {
        // Gone before the indexed file is written, with its buffer.
        TByteSink sink(PositionalFile(plain.handle(), [&](int error) { fail(out, qt_error_string(error)); }, false));
        result = ConvertPOIFileToOV2(in, sink, &places);
        if (result.count == 0)
            return result;
        sink.Finish();
    }
    // Mapped, the plain file's pages are the ones just written: reading it into memory of its own
    // would take as much fresh memory again, which costs more than the gathering saves on it.
    const TFileContent content(plain.fileName());
    plain.remove();
    content.Checked([&] {
        result.warning = ReplaceFile(out, [&](TByteSink& indexed) {
                             if (places.Count() == size_t(result.count))
                                 WriteIndexedOV2(content.View(), places.Take(), indexed);
                             else // read as a whole list, whose writer gives no places
                                 WriteIndexedOV2(content.View(), indexed);
                             return true;
                         }).warning;
        return true;
    });
    return result;
}

#include "readfile.h"

#include "error.h"

#include <QFileInfo>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot read the file \"%1\": %2").arg(fileName, cause));
}

} // namespace

TFileContent::TFileContent(const QString& fileName, bool map) : file_(fileName) {
    // Opening a folder succeeds on Linux and then reads nothing; say what is wrong instead.
    if (QFileInfo(fileName).isDir())
        fail(fileName, QStringLiteral("it is a folder."));
    if (!file_.open(QIODevice::ReadOnly))
        fail(fileName, file_.errorString());
    const qint64 size = file_.size();
    if (map && size > 0 && !file_.isSequential()) {
        if (uchar* mapped = file_.map(0, size)) {
            map_ = reinterpret_cast<const char*>(mapped);
            size_ = qsizetype(size);
            return;
        }
    }
    read_ = file_.readAll();
    if (file_.error() != QFileDevice::NoError)
        fail(fileName, file_.errorString());
}

TFileContent::~TFileContent() {
    if (map_)
        file_.unmap(reinterpret_cast<uchar*>(const_cast<char*>(map_)));
}

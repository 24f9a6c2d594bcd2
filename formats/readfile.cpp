#include "readfile.h"

#include "error.h"

#include <QFileInfo>

void FailReading(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot read the file \"%1\": %2").arg(fileName, cause));
}

void OpenForReading(QFile& file) {
    if (QFileInfo(file.fileName()).isDir())
        FailReading(file.fileName(), QStringLiteral("it is a folder."));
    if (!file.open(QIODevice::ReadOnly))
        FailReading(file.fileName(), file.errorString());
}

TFileContent::TFileContent(const QString& fileName, bool map) : file_(fileName) {
    OpenForReading(file_);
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
        FailReading(fileName, file_.errorString());
}

TFileContent::~TFileContent() {
    if (map_)
        file_.unmap(reinterpret_cast<uchar*>(const_cast<char*>(map_)));
}

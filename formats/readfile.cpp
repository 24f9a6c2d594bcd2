#include "readfile.h"

#include "error.h"

#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& cause) {
    throw PinmarqError(QStringLiteral("Cannot read the file \"%1\": %2").arg(fileName, cause));
}

} // namespace

QByteArray ReadFileBytes(const QString& fileName) {
    // Opening a folder succeeds on Linux and then reads nothing; say what is wrong instead.
    if (QFileInfo(fileName).isDir())
        fail(fileName, QStringLiteral("it is a folder."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fail(fileName, file.errorString());
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(fileName, file.errorString());
    return content;
}

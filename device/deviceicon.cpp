#include "deviceicon.h"

#include "error.h"
#include "nativepath.h"
#include "readfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

const QRgb transparentColour = qRgb(0xFF, 0x00, 0xFF);

// A picture file larger than this is no icon; it is refused before it is decoded.
constexpr qint64 pictureLimit = 64 << 20;

bool isDrawing(const QByteArray& format) {
    return format == "svg" || format == "svgz";
}

} // namespace

QImage DeviceIcon(const QImage& picture) {
    QImage icon(kDeviceIconSize, kDeviceIconSize, QImage::Format_RGB32);
    icon.fill(transparentColour);
    if (picture.isNull())
        return icon;
    const QImage scaled =
        picture.convertToFormat(QImage::Format_ARGB32)
            .scaled(kDeviceIconSize, kDeviceIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int left = (kDeviceIconSize - scaled.width()) / 2;
    const int top = (kDeviceIconSize - scaled.height()) / 2;
    // The device knows no partial transparency: a pixel is either drawn or not.
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x) {
            const QRgb p = scaled.pixel(x, y);
            if (qAlpha(p) >= 128)
                icon.setPixel(left + x, top + y, qRgb(qRed(p), qGreen(p), qBlue(p)));
        }
    return icon;
}

QByteArray DeviceIconBmp(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(DeviceIcon(picture)))
        throw PinmarqError(QStringLiteral("Cannot make the icon: %1").arg(writer.errorString()));
    return bytes;
}

QList<QByteArray> IconPictureFormats() {
    return QImageReader::supportedImageFormats();
}

QImage ReadIconPicture(const QString& path) {
    const TFileContent content(path, pictureLimit, TFileContent::ReadOnly);
    QByteArray bytes = content.Bytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The extension first, as Qt does for a file; the content decides when it does not fit.
    const QByteArray suffix = QFileInfo(DisplayPath(path)).suffix().toLower().toLatin1();
    QImageReader reader(&buffer, IconPictureFormats().contains(suffix) ? suffix : QByteArray());
    if (isDrawing(reader.format())) {
        // Drawn at the size it is shown at: sharper, and a drawing that claims a huge size of its
        // own is not drawn that large first.
        QSize size = reader.size();
        if (size.isEmpty())
            size = QSize(kDeviceIconSize, kDeviceIconSize);
        reader.setScaledSize(size.scaled(kDeviceIconSize, kDeviceIconSize, Qt::KeepAspectRatio));
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        throw PinmarqError(QStringLiteral("Cannot read the picture \"%1\": %2")
                               .arg(DisplayPath(path), reader.errorString()));
    return picture;
}

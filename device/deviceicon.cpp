#include "deviceicon.h"

#include "error.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

constexpr int iconSize = 22;
const QRgb transparentColour = qRgb(0xFF, 0x00, 0xFF);

} // namespace

QImage DeviceIcon(const QImage& picture) {
    QImage icon(iconSize, iconSize, QImage::Format_RGB32);
    icon.fill(transparentColour);
    if (picture.isNull())
        return icon;
    const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32)
                              .scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int left = (iconSize - scaled.width()) / 2;
    const int top = (iconSize - scaled.height()) / 2;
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

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The size of the icon a device shows beside a category, in pixels.
constexpr int kDeviceIconSize = 22;

// The icon a device shows beside a category: `picture` scaled to fit 22 × 22 pixels and centred,
// its transparent pixels magenta (FF00FF), which the device draws as transparent.
QImage DeviceIcon(const QImage& picture);
// The same as a 24-bit BMP file, written by Qt's image writer.
QByteArray DeviceIconBmp(const QImage& picture);

// The picture formats an icon may come from: those Qt's image reader and its plugins read (SVG
// among them), the same for the window and pinmarq-cli. Lower-case, as "png", "svg".
QList<QByteArray> IconPictureFormats();

// The picture in the file `path` (as NativePath takes it), a drawing (SVG) drawn at the icon's size
// rather than its own. Raises a PinmarqError naming the file and the cause, also for a FIFO or
// socket, which is never waited for. Drawing text needs a QGuiApplication.
QImage ReadIconPicture(const QString& path);

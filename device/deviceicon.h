#pragma once

#include <QByteArray>
#include <QImage>

// The icon a device shows beside a category: `picture` scaled to fit 22 × 22 pixels and centred,
// its transparent pixels magenta (FF00FF), which the device draws as transparent.
QImage DeviceIcon(const QImage& picture);
// The same as a 24-bit BMP file, written by Qt's image writer.
QByteArray DeviceIconBmp(const QImage& picture);

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// The form of a text that finding compares: case folded, accents and other combining marks dropped
// after canonical decomposition, and the letters that do not decompose (Ł, Ø, Đ, ß, Æ, Œ...) spelt
// with plain letters, as UTF-8. A text contains another, ignoring case and accents, when its key
// contains the other's key as bytes.
QByteArray SearchKey(QStringView text);
// Appends the key of `text` to `key`.
void AppendSearchKey(QByteArray& key, QStringView text);

// Whether a key could be part of a coordinate text ("52.52001, 13.40495"): digits, points, commas,
// spaces and minus signs only. Any other key skips the coordinates, so finding by name costs nothing
// more while the coordinates are shown.
bool CanMatchCoordinates(QByteArrayView key);

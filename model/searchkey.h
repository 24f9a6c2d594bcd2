#pragma once

#include <QByteArray>
#include <QStringView>

// The form of a text that finding compares: case folded, accents and other combining marks dropped
// after canonical decomposition, and the letters that do not decompose (Ł, Ø, Đ, ß, Æ, Œ...) spelt
// with plain letters, as UTF-8. A text contains another, ignoring case and accents, when its key
// contains the other's key as bytes.
QByteArray SearchKey(QStringView text);
// Appends the key of `text` to `key`.
void AppendSearchKey(QByteArray& key, QStringView text);

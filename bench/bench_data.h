#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Synthetic inputs for the benchmarks; nothing in them comes from a real account.

// A download with `count` favourites. With `nonAscii` the names hold letters beyond ASCII, which
// sends the reader down the repair path.
QByteArray SyntheticDownload(int count, bool nonAscii);

QByteArray Gzip(const QByteArray& data);

// `count` POI names of 5 to 40 characters, a third of them with Western European letters.
std::vector<QString> SyntheticNames(int count);

#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string_view>

struct KmlPoint {
    qint64 long_;
    qint64 lat;
};

// The one tuple "longitude,latitude[,altitude]" of a Point's coordinates, blanks around it and
// around the commas let through; nothing, with the cause set, for anything else.
// Coordinates of nothing but blanks: a Point that holds no place (the schema allows it).
bool KmlPointIsEmpty(std::string_view text);
std::optional<KmlPoint> ReadKmlPoint(std::string_view text, QString& cause);

// The text of a KML error at byte `offset` of the document `text`.
QString KmlError(const QString& source, QByteArrayView text, qsizetype offset, const QString& cause);

// Elements nested deeper than this end the reading: no real KML comes near it, and it bounds what a
// hostile file can make the readers hold or recurse into.
constexpr int kMaxKmlDepth = 1000;
QString KmlTooDeep();

#pragma once

#include "fileformats.h"
#include "poiappender.h"

#include <QByteArray>

// Reads a KML file: every Placemark with a Point, in document order through nested Folders and
// Documents, becomes a POI with the Placemark's name and, where its ExtendedData holds a Data
// element named "id" (as our KML files have it), that value as identifier. Each Point of a
// MultiGeometry becomes a POI of its own; lines and polygons are left out, and so is the
// description. Element names may carry a namespace prefix. Raises a PinmarqError naming the file,
// the line and column, and the cause for malformed XML and for a Point without a longitude and
// latitude. An element nested more than kMaxKmlDepth deep is an error at it from the moment its
// name is read, whatever comes after it, malformed XML included; malformed XML before it is the
// error the file gets.
TReadResult LoadKML(const QString& fileName);

// Documents of plain markup are read in one pass without a document tree (see ReadPlainKML), unless
// `parsing` says otherwise, which is there to compare the ways.
enum class TKMLParsing { PlainFirst, ParserOnly };

// The same for content already in memory; `source` names it in error texts.
TReadResult ReadKML(const QByteArray& content, const QString& source,
                    TKMLParsing parsing = TKMLParsing::PlainFirst);
// The same one POI at a time (see TPOIStream).
void StreamKML(const QByteArray& content, const QString& source, TPOIStream& stream);

#pragma once

#include "fileformats.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// Reads the waypoints of a GPX file: every "wpt" element directly below the root, in
// document order, names compared without regard to ASCII case. Identifiers come from "cmt" only
// in files this program wrote (an "author" element saying "Pinmarq"). Raises a PinmarqError when the
// file cannot be read or is not well-formed XML.
TReadResult LoadGPX(const QString& fileName);

// Waypoints of the plain layout are read without the XML parser, and a large document is parsed a
// run of children at a time, unless `parsing` says otherwise, which is there to compare the ways.
enum class TGPXParsing { PlainFirst, ParserOnly, WholeDocument };

// The same for the content of a file already in memory. `source` names the content in error texts.
TReadResult ReadGPX(const QByteArray& content, const QString& source,
                    TGPXParsing parsing = TGPXParsing::PlainFirst);

// One waypoint as the file holds it: texts in UTF-8 with entities decoded, untrimmed.
struct TGPXWaypoint {
    QByteArrayView name;
    QByteArrayView cmt; // empty unless the file is one of ours
    qint64 long_;
    qint64 lat;
};
// Calls `waypoint` for every waypoint of a document already in UTF-8 (XmlAsUtf8), in document
// order. A large document is read one child of the root at a time; should a later part turn out
// malformed, reading starts again on the whole document to report the error: `restart` is called
// first and must drop what the earlier calls made. Raises a PinmarqError for malformed XML.
void ForEachGPXWaypoint(QByteArrayView text, const std::function<void(const TGPXWaypoint&)>& waypoint,
                        const std::function<void()>& restart, const QString& source,
                        TGPXParsing parsing = TGPXParsing::PlainFirst);

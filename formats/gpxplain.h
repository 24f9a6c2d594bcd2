#pragma once

#include "gpxreader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <utility>
#include <vector>

// Reads the children of a GPX root in the plain layout that nearly every file has, without building
// a document: blanks and elements, such as `<wpt lat=".." lon="..">` holding `<name>` and `<cmt>`
// with character data and the five predefined entities, or a track of many points passed over.
// Comments and CDATA it passes over only inside elements it passes over. Whatever else it meets (a
// comment between waypoints, an instruction, a character reference or an element in a name, a
// carriage return in a name, a name outside ASCII...) it does not read, and the caller hands that
// part to the XML parser, which also decides about errors.
// Everything it reads is well-formed and gives what the parser gives; it is a faster way through the
// common case, never a second judge of what the document means.
class TPlainWaypoints {
public:
    enum class TStep {
        Waypoint, // a waypoint was read into `waypoint`
        Author,   // an "author" element was read, its text into `author`
        Element,  // another element was read and passed over
        Blanks,   // only blanks up to the end
        Other,    // something else is next: nothing was read
    };
    // Reads blanks and one element from `pos`, never beyond `end`, and moves `pos` past them. `cmt`
    // is read only when `withCmt`. The texts stay valid until the next call.
    TStep Read(QByteArrayView text, qsizetype& pos, qsizetype end, bool withCmt, TGPXWaypoint& waypoint,
               QByteArrayView& author);

private:
    bool skipContent(const char*& p, const char* end, const char* name, qsizetype nameLength);
    bool textElement(const char*& p, const char* end, const char* name, qsizetype nameLength, QByteArray& decoded,
                     QByteArrayView& text);

    QByteArray name_, cmt_, author_;
    std::vector<std::pair<const char*, qsizetype>> open_; // the elements being passed over, innermost last
};

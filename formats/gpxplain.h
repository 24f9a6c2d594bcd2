#pragma once

#include "gpxreader.h"

#include <QByteArray>
#include <QByteArrayView>

// Reads the waypoints of the plain layout that nearly every GPX file has, without building a
// document: blanks, then `<wpt lat=".." lon="..">` holding children such as `<name>` and `<cmt>`
// with character data and the five predefined entities. Whatever else it meets (a comment, CDATA,
// a character reference, a nested element, a carriage return in a text, a name outside ASCII...) it
// does not read, and the caller hands that part to the XML parser, which also decides about errors.
// Everything it reads is well-formed and gives what the parser gives; it is a faster way through the
// common case, never a second judge of what the document means.
class TPlainWaypoints {
public:
    enum class TStep {
        Waypoint, // a waypoint was read into the argument
        Blanks,   // only blanks up to the end
        Other,    // something else is next: nothing was read
    };
    // Reads blanks and one `wpt` element from `pos`, never beyond `end`, and moves `pos` past them.
    // `cmt` is read only when `withCmt`. The texts stay valid until the next call.
    TStep Read(QByteArrayView text, qsizetype& pos, qsizetype end, bool withCmt, TGPXWaypoint& waypoint);

private:
    QByteArray name_, cmt_;
};

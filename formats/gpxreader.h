#pragma once

#include "fileformats.h"

#include <QByteArray>

// Reads the waypoints of a GPX file into one side: every "wpt" element directly below the root, in
// document order, names compared without regard to ASCII case. Identifiers come from "cmt" only
// in files this program wrote (an "author" element saying "Pinmarq"). Raises a PinmarqError when the
// file cannot be read or is not well-formed XML; the update bracket on `lv` is left open.
TLoadResult LoadGPX(TCheckList& lv, TPOIList& records, const QString& fileName);

// The same for the content of a file already in memory: appends to `lv` and `records`. `source`
// names the content in error texts.
TLoadResult ReadGPX(QByteArray content, TCheckList& lv, TPOIList& records, const QString& source);

#pragma once

#include "convert.h"

#include <QString>

// ConvertPOIFile to an OV2 file with an area index (see WriteIndexedOV2), which reorders the POIs.
// The plain file is made first, as a temporary file beside `out` (a TScratchFile), so that no more
// than the index itself is held in memory besides what ConvertPOIFile holds. Raises a PinmarqError
// like ConvertPOIFile; `out` is then left as it was, and no temporary file remains.
TConvertResult ConvertPOIFileIndexed(const QString& in, const QString& out);

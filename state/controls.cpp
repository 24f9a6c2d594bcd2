/*
 * Translates between the control enumeration and object names through one table indexed by the
 * enumerator's value.
 */
#include "controls.h"

#include <QLatin1StringView>

namespace {

// The rows follow the order of TControl; a missing row still compiles and leaves a null pointer at
// the end.
const char* const names[ControlCount] = {
    "lvJson", "bAllJSON",  "bNoneJSON", "bCopy",   "bSortJSONOrder", "bSortJSONName", "bCompare",      "lvPOI",
    "bAllPOI", "bNonePOI", "bClearPOI", "bDelete", "bSave",          "bEditPOI",      "lSortPOIOrder", "lSortPOIName",
    "bDuplicates",
};

} // namespace

const char* ControlName(TControl control) {
    return names[std::size_t(control)];
}

std::optional<TControl> ControlNamed(QStringView name) {
    for (std::size_t i = 0; i < ControlCount; ++i)
        if (name == QLatin1StringView(names[i]))
            return TControl(i);
    return std::nullopt;
}

#pragma once

#include <QStringView>
#include <cstddef>
#include <optional>

// The controls whose enabled state the commands set, by the names the window knows them by.
enum class TControl {
    lvJson,
    bAllJSON,
    bNoneJSON,
    bCopy,
    bSortJSONOrder,
    bSortJSONName,
    bCompare,
    lvPOI,
    bAllPOI,
    bNonePOI,
    bClearPOI,
    bDelete,
    bSave,
    bEditPOI,
    lSortPOIOrder,
    lSortPOIName,
    bDuplicates,
};
constexpr std::size_t ControlCount = std::size_t(TControl::bDuplicates) + 1;

// The control's object name ("bCopy").
const char* ControlName(TControl control);
// The control of that object name; nothing for any other name.
std::optional<TControl> ControlNamed(QStringView name);

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of start-up.
struct TCommandLine {
    // "dump": write the translation template and end instead of starting.
    bool dump = false;
    // The code of the last "lang=" argument, possibly empty; absent when there was none.
    std::optional<QString> language;
};

// Reads the arguments after the program path in order. Each is lower-cased (ASCII letters only)
// before it is tested; "dump" ends the reading, anything that is neither word is ignored.
TCommandLine ReadCommandLine(const QStringList& arguments);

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

// Where the files named on the command line open: a download on the input side, an OV2 or GPX file
// in the POI list, where it is there to be edited and saved; of two files, the first on the input
// side and the second in the POI list. Empty where nothing opens.
struct TFilesToOpen {
    QString input;
    QString poi;
};
// `files`: the arguments that are neither the program's words ("dump", "lang=") nor options, in
// order; any after the second are passed over.
TFilesToOpen FilesToOpen(const QStringList& files);
// The arguments that name files: all but the program's words.
QStringList FileArguments(const QStringList& positional);

#pragma once

#include "poidata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Exit statuses of every command.
enum ExitStatus {
    ExitOk = 0,
    ExitNothingRead = 1, // the input held nothing usable
    ExitUsage = 2,
    ExitFailure = 3, // reading or writing failed
};

// A command gets the arguments after its name and returns the exit status.
using CommandFunction = int (*)(const QStringList& args);

// The warning after an OV2 file with unknown record types, as the window words it.
extern const char* const damagedWarning;

// Writes UTF-8 text; stdout is buffered by the C library, so many small writes stay cheap. A failed
// write (a full disk, for one) raises a PinmarqError, and so does finishOut, which flushes
// what is buffered.
void writeOut(const QByteArray& utf8);
void finishOut();
void writeErr(const QString& text);
// Says on stderr how many entries without a place a reader passed over, and where the first are.
void warnSkipped(const TSkippedEntries& skipped);

// Reports a usage error on stderr and returns ExitUsage.
int usageError(const QString& text);

// Sets the system code page from "--codepage N" (consumed from `args`) or from the locale.
// Returns false after reporting a usage error.
bool applyCodePageOption(QStringList& args);
// The code page an option names ("1250", "utf-8"), taken out of `args`; `absent` without the option;
// nothing after a usage error was reported.
std::optional<int> takeCodePageOption(QStringList& args, const QString& option, int absent);

// Coordinate in 1e-5 degree as an exact decimal text, such as "-73.98566".
QByteArray degreesText(qint64 value);
// A JSON string literal, quotes included.
QByteArray jsonString(const QString& text);

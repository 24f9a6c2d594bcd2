#pragma once

#include "bytesink.h"
#include "fileformats.h"

#include <QByteArray>

// Writes every record in list order as a TomTom ASC file, after four comment lines:
// `4.89707,52.37803,"name"` with CR LF,
// the name in the system code page with "" for a quote and blanks for line breaks, which a line
// cannot hold. The file is replaced in one step (see ReplaceFile).
QString SaveASC(const TPOIList& records, const QString& fileName);
void WriteASC(TByteSink& out, const TPOIList& records);

// The same one record at a time, for a converter that never holds a list: the header at once,
// then one line a call.
class TASCOutput {
public:
    explicit TASCOutput(TByteSink& out);
    // `name` is a record string in the system code page; a line has no place for the id.
    void Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);

private:
    TByteSink& out_;
};
QByteArray ASCBytes(const TPOIList& records);

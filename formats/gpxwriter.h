#pragma once

#include "bytesink.h"
#include "fileformats.h"
#include "recordtext.h"

#include <QByteArray>
#include <QDateTime>

// Writes every record in list order as a GPX 1.0 file named after the file and stamped with the
// time of saving (SaveGPXTime). The file is replaced in one step (see ReplaceFile); returns its
// warning, empty when there is none.
QString SaveGPX(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                const QDateTime& time);

// The GPX file content SaveGPX writes: UTF-8 with a byte-order mark, CR LF line ends. The "name"
// element holds the last component of `fileName` as shown (DisplayPath).
void WriteGPX(TByteSink& out, const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
              const QDateTime& time);
QByteArray GPXBytes(const TPOIList& records, const TPOIBounds& bounds, const QString& fileName,
                    const QDateTime& time);

// Now, or the moment SOURCE_DATE_EPOCH holds (seconds since 1970 UTC) when it is set to a number,
// so that builds and tests can produce the same file twice.
QDateTime SaveGPXTime();

// A GPX file written one waypoint at a time: the header, which needs the bounding box, first.
class TGPXOutput {
public:
    TGPXOutput(TByteSink& out, const TPOIBounds& bounds, const QString& fileName, const QDateTime& time);
    // `name` and `id` are record strings in the system code page.
    void Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);
    // The same for strings as an OV2 file holds them (untrimmed, system code page), each as
    // TRecordText::appendFrom8Bit makes it a record string.
    void AddFrom8Bit(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);
    void Finish();

private:
    template <class Text> void add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat, Text&& text);

    TByteSink& out_;
    TRecordText text_;
    QByteArray strings_; // record strings of the double-byte code pages
};

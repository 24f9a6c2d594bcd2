#pragma once

#include "poidata.h"
#include "recordtext.h"

#include <QByteArrayView>

// Appends POIs read from a file's texts to a result exactly as AddPOI of the trimmed texts would,
// without a QString per text where the code page converts by table.
class TPOIAppender {
public:
    explicit TPOIAppender(TReadResult& result) : result_(result) {}
    // Texts in UTF-8, untrimmed.
    void AddUtf8(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat);
    // Texts in the system code page, untrimmed, as an OV2 record holds them.
    void Add8Bit(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat);

private:
    TReadResult& result_;
    const TRecordText text_;
    TRecordStrings strings_;
};

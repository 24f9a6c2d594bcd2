#include "poiappender.h"

#include "codepage.h"
#include "trim.h"

void TPOIAppender::AddUtf8(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat) {
    // The record shows its strings where they give back the texts, as AddPOI finds.
    if (strings_.MakeShownFromUtf8(text_, name, detail))
        result_.records.Add(strings_.Name(), strings_.Id(), long_, lat);
    else
        result_.AddPOI(Trimmed(QString::fromUtf8(name)), Trimmed(QString::fromUtf8(detail)), long_, lat);
}

void TPOIAppender::Add8Bit(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat) {
    if (text_.ByTable()) {
        strings_.MakeFrom8Bit(text_, name, detail);
        result_.records.Add(strings_.Name(), strings_.Id(), long_, lat);
    } else {
        result_.AddPOI(Trimmed(From8Bit(name)), Trimmed(From8Bit(detail)), long_, lat);
    }
}

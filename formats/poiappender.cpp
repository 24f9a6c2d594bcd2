/*
 * Feeds POIs to either a result list or a stream, whichever the constructor set. Texts become
 * record strings directly where the code page and the text allow it, and otherwise pass through
 * QString in addTexts. Both routes keep one running count.
 */
#include "poiappender.h"

#include "codepage.h"
#include "trim.h"

void TPOIAppender::AddUtf8(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat) {
    // The record shows its strings where they give back the texts, as AddPOI finds.
    if (strings_.MakeShownFromUtf8(text_, name, detail))
        add(strings_.Name(), strings_.Id(), long_, lat);
    else
        addTexts(Trimmed(QString::fromUtf8(name)), Trimmed(QString::fromUtf8(detail)), long_, lat);
}

void TPOIAppender::Add8Bit(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat) {
    if (text_.ByTable()) {
        strings_.MakeFrom8Bit(text_, name, detail);
        add(strings_.Name(), strings_.Id(), long_, lat);
    } else {
        addTexts(Trimmed(From8Bit(name)), Trimmed(From8Bit(detail)), long_, lat);
    }
}

// The stream's `restart` is called without a check, so it must be set, as must `each`; `lost` and
// `skipped` may stay empty.
void TPOIAppender::Restart() {
    count_ = 0;
    skipped_ = {};
    if (result_) {
        result_->Truncate(0);
        result_->skipped = {};
    } else {
        stream_->restart();
    }
}

void TPOIAppender::Skip(const QString& where) {
    skipped_.Add(where);
    if (result_)
        result_->skipped.Add(where);
    else if (stream_->skipped)
        stream_->skipped(where);
}

// The views may point into arrays local to addTexts, so `each` must copy what it keeps.
void TPOIAppender::add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
    ++count_;
    if (result_)
        result_->records.Add(name, id, long_, lat);
    else
        stream_->each(name, id, long_, lat);
}

// AddPOI bypasses add, so the list branch counts the POI itself; the stream branch leaves that to
// add.
void TPOIAppender::addTexts(const QString& name, const QString& detail, qint64 long_, qint64 lat) {
    if (result_) {
        result_->AddPOI(name, detail, long_, lat);
        ++count_;
    } else {
        // The strings AddPOI stores; the texts they do not give back only a list shows.
        const QByteArray name8 = To8Bit(name);
        const QByteArray detail8 = To8Bit(detail);
        // One report per POI, carrying the name even if only the detail lost characters.
        if (stream_->lost && (!GivesBack(name, name8) || !GivesBack(detail, detail8)))
            stream_->lost(name);
        add(name8, detail8, long_, lat);
    }
}

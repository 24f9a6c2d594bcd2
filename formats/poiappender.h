#pragma once

#include "poidata.h"
#include "recordtext.h"

#include <QByteArrayView>
#include <functional>

// Where a reader's POIs go one at a time instead of into a list, for a converter that writes each
// as it comes: record strings in the system code page, as AddPOI would store them.
struct TPOIStream {
    std::function<void(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat)> each;
    std::function<void()> restart; // what came so far is void: the reader starts again from the top
    // Where set, told the name of each POI whose strings lack characters of its texts (the code page
    // has no place for them: they became "?"), before `each` gets it.
    std::function<void(const QString& name)> lost;
    // Where set, told where each entry without a place was passed over ("line 12").
    std::function<void(const QString& where)> skipped;
};

// Appends POIs read from a file's texts to a result exactly as AddPOI of the trimmed texts would,
// without a QString per text where the code page converts by table; or hands their record strings
// to a stream.
class TPOIAppender {
public:
    explicit TPOIAppender(TReadResult& result) : result_(&result) {}
    explicit TPOIAppender(TPOIStream& stream) : stream_(&stream) {}
    // Texts in UTF-8, untrimmed.
    void AddUtf8(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat);
    // Texts in the system code page, untrimmed, as an OV2 record holds them.
    void Add8Bit(QByteArrayView name, QByteArrayView detail, qint64 long_, qint64 lat);
    int Count() const { return count_; }
    // An entry without a place, passed over; `where` says where it stands ("line 12").
    void Skip(const QString& where);
    const TSkippedEntries& Skipped() const { return skipped_; }
    // Drops what was appended (a reader starting again).
    void Restart();

private:
    void add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat);
    void addTexts(const QString& name, const QString& detail, qint64 long_, qint64 lat);

    TReadResult* result_ = nullptr;
    TPOIStream* stream_ = nullptr;
    int count_ = 0;
    TSkippedEntries skipped_;
    const TRecordText text_;
    TRecordStrings strings_;
};

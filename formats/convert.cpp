#include "convert.h"

#include "ascwriter.h"
#include "csvwriter.h"
#include "error.h"
#include "fileformats.h"
#include "ascreader.h"
#include "csvreader.h"
#include "gpxreader.h"
#include "kmlreader.h"
#include "gpxwriter.h"
#include "indexpoints.h"
#include "kmlwriter.h"
#include "ov2reader.h"
#include "ov2writer.h"
#include "readfile.h"
#include "recordtext.h"
#include "replacefile.h"
#include "trim.h"
#include "xmlencoding.h"

#include <optional>

void TNameLoss::Add(const QString& name) {
    if (first.size() < kShown)
        first << name;
    ++names;
}

namespace {

// Notes the texts that record strings in the system code page do not give back.
void noteLoss(TNameLoss& lost, const QString& name, const QString& detail, QByteArrayView name8, QByteArrayView id8) {
    if (!GivesBack(name, name8) || !GivesBack(detail, id8))
        lost.Add(name);
}

// The entries of a list that show texts of their own because their strings lack characters.
TNameLoss lossOf(const TReadResult& read) {
    TNameLoss lost;
    for (const TShownTexts& s : read.shown) {
        const TPOIData r = read.records[s.record];
        noteLoss(lost, s.name, Trimmed(s.detail), r.name, r.id);
    }
    return lost;
}

// Whether a format's reader hands on one POI at a time (see TPOIStream), so that a converter
// writes each as it comes.
bool streams(const TFileFormat& f) {
    return f.id == TFormatId::ASC || f.id == TFormatId::CSV || f.id == TFormatId::KML;
}

// An OV2 or GPX file read as record strings, as often as a writer needs; a file of a format that
// streams (see `streams`) read once.
class Source {
public:
    Source(const QString& fileName, TFormatId format)
        : fileName_(fileName), content_(fileName), format_(format), gpx_(format == TFormatId::GPX) {
        if (gpx_)
            text_ = XmlAsUtf8(content_.Bytes());
    }
    bool damaged() const { return damaged_; }
    // The POIs whose texts the system code page lacks characters of, in the last reading.
    const TNameLoss& lost() const { return lost_; }
    // The entries without a place passed over, in the last reading.
    const TSkippedEntries& skipped() const { return skipped_; }

    bool ov2() const { return format_ == TFormatId::OV2; }

    // Calls `each(name, id, long_, lat)` with record strings (system code page, trimmed) and
    // coordinates, as AddPOI would have stored them. `restart` is called when reading starts again
    // from the beginning (see ForEachGPXWaypoint).
    template <class Each, class Restart> void read(Each&& each, Restart&& restart) {
        content_.Checked([&] {
            readContent(each, restart);
            return true;
        });
    }
    // The OV2 records as the file holds them, for a writer that converts the strings itself.
    template <class Each> void readOV2(Each&& each) {
        damaged_ = content_.Checked([&] {
            return ForEachOV2Record(content_.View(), [&](const TOV2Record& r) {
                each(r);
                return true;
            });
        });
    }
    // Coordinates only, without the string conversions.
    TPOIBoundsBuilder bounds() {
        return content_.Checked([&] {
            TPOIBoundsBuilder b;
            if (gpx_) {
                ForEachGPXWaypoint(
                    text_, [&](const TGPXWaypoint& w) { b.Add(w.long_, w.lat); }, [&] { b = {}; }, fileName_);
            } else {
                damaged_ = ForEachOV2Record(content_.View(), [&](const TOV2Record& r) {
                    b.Add(r.long_, r.lat);
                    return true;
                });
            }
            return b;
        });
    }

private:
    template <class Each, class Restart> void readContent(Each&& each, Restart&& restartWith) {
        lost_ = {};
        skipped_ = {};
        const auto restart = [&] {
            lost_ = {};
            skipped_ = {};
            restartWith();
        };
        if (format_ != TFormatId::OV2 && !gpx_) {
            TPOIStream stream{[&](QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
                                  each(name, id, long_, lat);
                              },
                              std::function<void()>(restart), [&](const QString& name) { lost_.Add(name); },
                              [&](const QString& where) { skipped_.Add(where); }};
            if (format_ == TFormatId::ASC)
                StreamASC(content_.View(), fileName_, stream);
            else if (format_ == TFormatId::CSV)
                StreamCSV(content_.Bytes(), fileName_, stream);
            else
                StreamKML(content_.Bytes(), fileName_, stream);
        } else if (gpx_) {
            ForEachGPXWaypoint(
                text_,
                [&](const TGPXWaypoint& w) {
                    if (!strings_.MakeShownFromUtf8(recordText_, w.name, w.cmt)) {
                        strings_.MakeFromUtf8(recordText_, w.name, w.cmt);
                        // UTF-8 holds every text; else the strings may lack characters.
                        if (SystemCodePage() != kUtf8CodePage)
                            noteLoss(lost_, Trimmed(QString::fromUtf8(w.name)), Trimmed(QString::fromUtf8(w.cmt)),
                                     name(), id());
                    }
                    each(name(), id(), w.long_, w.lat);
                },
                std::function<void()>(restart), fileName_);
        } else {
            damaged_ = ForEachOV2Record(content_.View(), [&](const TOV2Record& r) {
                strings_.MakeFrom8Bit(recordText_, r.name, r.id);
                each(name(), id(), r.long_, r.lat);
                return true;
            });
        }
    }
    QByteArrayView name() const { return strings_.Name(); }
    QByteArrayView id() const { return strings_.Id(); }

    QString fileName_;
    TFileContent content_;
    TFormatId format_;
    bool gpx_;
    QByteArray text_;
    TRecordText recordText_;
    TRecordStrings strings_;
    bool damaged_ = false;
    TNameLoss lost_;
    TSkippedEntries skipped_;
};

bool writesOV2(const TFileFormat& f) {
    return f.id == TFormatId::OV2;
}
bool writesGPX(const TFileFormat& f) {
    return f.id == TFormatId::GPX;
}
bool writesText(const TFileFormat& f) {
    return f.id == TFormatId::ASC || f.id == TFormatId::CSV || f.id == TFormatId::KML;
}

// The text formats record by record, as their list writers write them: `Output` made on `sink`
// with `args`, made again when reading starts over. False when there was nothing to write.
template <class Output, class... Args>
bool writeText(Source& source, TByteSink& sink, TConvertResult& result, const Args&... args) {
    std::optional<Output> output(std::in_place, sink, args...);
    int count = 0;
    source.read(
        [&](QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
            output->Add(name, id, long_, lat);
            ++count;
        },
        [&] {
            sink.Rewind();
            output.emplace(sink, args...);
            count = 0;
        });
    result.count = count;
    if (count == 0)
        return false;
    if constexpr (requires { output->Finish(); })
        output->Finish();
    return true;
}

bool writeText(Source& source, const TFileFormat& to, const QString& out, TByteSink& sink, TConvertResult& result) {
    switch (to.id) {
    case TFormatId::ASC:
        return writeText<TASCOutput>(source, sink, result);
    case TFormatId::CSV:
        return writeText<TCSVOutput>(source, sink, result);
    default:
        return writeText<TKMLOutput>(source, sink, result, out);
    }
}

// OV2 keeps the bounding box and size in its first record, which is written last. False when there
// was nothing to write. `places`, when given, gets the place and offset of each POI record.
bool writeOV2(Source& source, TByteSink& sink, TConvertResult& result, TIndexPointCollector* places = nullptr) {
    std::optional<TOV2Output> ov2(std::in_place, sink, TOptions{});
    TPOIBoundsBuilder b;
    source.read(
        [&](QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
            if (places)
                places->Add(sink.Size(), long_, lat);
            ov2->Add(name, id, long_, lat);
            b.Add(long_, lat);
        },
        [&] {
            sink.Rewind();
            ov2.emplace(sink, TOptions{});
            b = {};
            if (places)
                places->Clear();
        });
    result.count = b.Count();
    if (b.Count() == 0)
        return false;
    ov2->Finish(b.Bounds());
    return true;
}

TConvertResult convertRecords(Source& source, const TFileFormat& to, const QString& out,
                              const QDateTime& time) {
    TConvertResult result;
    if (writesGPX(to)) {
        // The header holds the bounding box, so the waypoints come in a second pass.
        const TPOIBoundsBuilder first = source.bounds();
        result.damaged = source.damaged();
        if (first.Count() == 0)
            return result;
        const TReplaceResult written = ReplaceFile(out, [&](TByteSink& sink) {
            std::optional<TGPXOutput> gpx(std::in_place, sink, first.Bounds(), out, time);
            if (source.ov2()) {
                // OV2 strings go straight to GPX text, without record strings in between.
                source.readOV2([&](const TOV2Record& r) { gpx->AddFrom8Bit(r.name, r.id, r.long_, r.lat); });
                gpx->Finish();
                return true;
            }
            source.read([&](QByteArrayView name, QByteArrayView id, qint64 long_,
                            qint64 lat) { gpx->Add(name, id, long_, lat); },
                        [&] {
                            sink.Rewind();
                            gpx.emplace(sink, first.Bounds(), out, time);
                        });
            gpx->Finish();
            return true;
        });
        result.warning = written.warning;
        result.count = first.Count();
        result.lost = source.lost();
        result.skipped = source.skipped();
        return result;
    }
    const TReplaceResult written = ReplaceFile(out, [&](TByteSink& sink) {
        return writesText(to) ? writeText(source, to, out, sink, result) : writeOV2(source, sink, result);
    });
    result.warning = written.warning;
    result.damaged = source.damaged();
    result.lost = source.lost();
    result.skipped = source.skipped();
    return result;
}

TConvertResult convertList(const TFileFormat& from, const TFileFormat& to, const QString& in,
                           const QString& out, const QDateTime& time, int routePartStops) {
    const TReadResult loaded = from.reader(in);
    const TPOIList& records = loaded.records;
    TConvertResult result;
    result.damaged = loaded.damaged;
    result.skipped = loaded.skipped;
    if (!loaded.loaded || records.IsEmpty())
        return result;
    result.lost = lossOf(loaded);
    result.warning =
        to.writer(records, POIBounds(records), out, TWriteSettings{TOptions{}, time, &loaded.stopFlags, routePartStops});
    result.count = records.Count();
    return result;
}

} // namespace

TConvertResult ConvertPOIFile(const QString& in, const QString& out, const QDateTime& time, int routePartStops) {
    const TFileFormat* from = FormatForFile(in);
    const TFileFormat* to = FormatForFile(out);
    if (!from)
        throw PinmarqError(QStringLiteral("Cannot read \"%1\": the extension is unknown.").arg(in));
    if (!to || !to->CanWrite())
        throw PinmarqError(QStringLiteral("Cannot write \"%1\": the extension is unknown.").arg(out));
    const bool ov2 = from->id == TFormatId::OV2;
    const bool gpx = from->id == TFormatId::GPX;
    // GPX output needs the bounds first, which the text formats would have to be read twice for.
    const bool records = ((ov2 || gpx) && (writesOV2(*to) || writesGPX(*to) || writesText(*to))) ||
                         (streams(*from) && (writesOV2(*to) || writesText(*to)));
    if (!records)
        return convertList(*from, *to, in, out, time, routePartStops);
    Source source(in, from->id);
    return convertRecords(source, *to, out, time);
}

TConvertResult ConvertPOIFileToOV2(const QString& in, TByteSink& sink, TIndexPointCollector* places) {
    const TFileFormat* from = FormatForFile(in);
    if (!from)
        throw PinmarqError(QStringLiteral("Cannot read \"%1\": the extension is unknown.").arg(in));
    TConvertResult result;
    if (from->id == TFormatId::OV2 || from->id == TFormatId::GPX || streams(*from)) {
        Source source(in, from->id);
        writeOV2(source, sink, result, places);
        result.damaged = source.damaged();
        result.lost = source.lost();
        result.skipped = source.skipped();
        return result;
    }
    const TReadResult loaded = from->reader(in);
    const TPOIList& records = loaded.records;
    result.damaged = loaded.damaged;
    result.skipped = loaded.skipped;
    if (!loaded.loaded || records.IsEmpty())
        return result;
    result.lost = lossOf(loaded);
    WriteOV2(sink, records, POIBounds(records), TOptions{});
    result.count = records.Count();
    return result;
}

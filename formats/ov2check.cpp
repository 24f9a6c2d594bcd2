#include "ov2check.h"

#include "codepage.h"
#include "error.h"
#include "ov2reader.h"
#include "owntext.h"
#include "readfile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool inside(const TAreaBox& b, qint32 long_, qint32 lat) {
    return b.minLong <= long_ && long_ <= b.maxLong && b.minLat <= lat && lat <= b.maxLat;
}

// Text in the page turns back into the same bytes and holds no control characters, which is what
// the page's undefined bytes become.
bool validName(QByteArrayView name, int codePage) {
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (ascii)
        return true;
    const QString text = From8Bit(name, codePage);
    if (To8Bit(text, codePage) != name)
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter;
    });
}

class Checker {
public:
    Checker(QByteArrayView data, int codePage) : data_(data), codePage_(codePage) {
        check_.fileSize = data.size();
        check_.codePage = codePage;
    }

    TOV2Check run(bool model) {
        walk();
        if (model)
            addModel();
        return std::move(check_);
    }

private:
    struct Open {
        qint64 end;
        size_t area;
        // The part of the box that every enclosing area shares; empty when min > max. It keeps the
        // test of a POI against all its areas one comparison, however deep they nest.
        TAreaBox shared;
    };

    void walk() {
        using namespace ov2;
        const qsizetype size = data_.size();
        qsizetype pos = 0;
        while (pos < size) {
            closeAreas(pos);
            const qsizetype start = pos;
            switch (static_cast<unsigned char>(data_[pos])) {
            case Area:
                if (size - pos < areaRecordSize) {
                    check_.cutShort.Add(start);
                    pos = size;
                    break;
                }
                openArea(start);
                pos += areaRecordSize;
                break;
            case Deleted: {
                check_.deleted.Add(start);
                if (size - pos < lengthFieldEnd) {
                    check_.cutShort.Add(start);
                    pos = size;
                    break;
                }
                // The reader's way: past a length that does not cover the record's own fields it
                // steps over them alone, and a length past the file ends reading there.
                const qint64 length = uint32At(data_.data() + start + 1);
                if (length < lengthFieldEnd)
                    check_.badLengths.Add(start);
                if (length > size - start) {
                    check_.cutShort.Add(start);
                    pos = size;
                    break;
                }
                pos = start + qMax<qint64>(length, lengthFieldEnd);
                break;
            }
            case SimplePOI:
            case ExtendedPOI: {
                qsizetype after = start + 1;
                const auto r = readPOI(data_, after, data_[start] == ExtendedPOI);
                if (!r) {
                    check_.cutShort.Add(start);
                    pos = size;
                    break;
                }
                poi(start, after - start, *r);
                pos = after;
                break;
            }
            default: {
                check_.unknownTypes.Add(start);
                const void* next = std::memchr(data_.data() + pos + 1, SimplePOI, size_t(size - pos - 1));
                pos = next ? static_cast<const char*>(next) - data_.data() : size;
                break;
            }
            }
        }
        closeAreas(size); // every block ends within the file, where a record cut short counts as ending
        check_.largestBlock = std::max(check_.largestBlock, tree_.topPOIs);
        for (const TAreaTree::Area& a : tree_.areas)
            check_.largestBlock = std::max(check_.largestBlock, a.pois);
    }

    // Ends the areas whose block ends at `pos` or before; a block that ends before `pos` ended
    // inside the record before.
    void closeAreas(qint64 pos) {
        while (!open_.empty() && open_.back().end <= pos) {
            if (open_.back().end < pos)
                flagArea(open_.back().area);
            tree_.areas[open_.back().area].next = qint32(tree_.areas.size());
            open_.pop_back();
        }
    }

    void flagArea(size_t area) {
        if (!flagged_[area]) {
            flagged_[area] = true;
            check_.badAreaSizes.Add(areaOffsets_[area]);
        }
    }

    void openArea(qsizetype start) {
        const char* p = data_.data() + start;
        const qint64 size = ov2::uint32At(p + 1);
        TAreaBox box;
        box.maxLong = qint32(ov2::uint32At(p + 5));
        box.maxLat = qint32(ov2::uint32At(p + 9));
        box.minLong = qint32(ov2::uint32At(p + 13));
        box.minLat = qint32(ov2::uint32At(p + 17));
        const qint64 limit = open_.empty() ? data_.size() : open_.back().end;
        // Within the enclosing block and the file, yet never before its own end; an enclosing block
        // that ends inside this record is flagged when it closes.
        const qint64 end =
            std::max<qint64>(std::min<qint64>(start + size, limit), start + ov2::areaRecordSize);
        check_.areas.Add(start);
        tree_.areas.push_back({box, 0, 0});
        areaOffsets_.push_back(start);
        flagged_.push_back(false);
        if (end != start + size)
            flagArea(tree_.areas.size() - 1);
        TAreaBox shared = box;
        if (!open_.empty()) {
            const TAreaBox& outer = open_.back().shared;
            shared = {std::max(box.minLong, outer.minLong), std::max(box.minLat, outer.minLat),
                      std::min(box.maxLong, outer.maxLong), std::min(box.maxLat, outer.maxLat)};
        }
        open_.push_back({end, tree_.areas.size() - 1, shared});
        check_.depth = std::max(check_.depth, int(open_.size()));
    }

    void poi(qsizetype start, qint64 bytes, const TOV2Record& r) {
        check_.pois.Add(start);
        if (ov2::uint32At(data_.data() + start + 1) != quint64(bytes))
            check_.badLengths.Add(start);
        if (!validName(r.name, codePage_))
            check_.badNames.Add(start);
        // Once one name is not, the answer stands; until then a list in UTF-8 costs a second look.
        if (check_.namesUtf8 && !validName(r.name, kUtf8CodePage))
            check_.namesUtf8 = false;
        if (!open_.empty() && !inside(open_.back().shared, r.long_, r.lat))
            check_.outside.Add(start);
        if (open_.empty())
            ++tree_.topPOIs;
        else
            ++tree_.areas[open_.back().area].pois;
        centres_.push_back({r.long_, r.lat});
        points_.push_back({r.long_, r.lat, quint32(centres_.size() - 1)});
        plainSize_ += bytes;
    }

    void addModel() {
        // What the walk kept and the figures no longer need goes first: a file of deeply nested
        // areas holds as many of them as it has records.
        open_ = {};
        areaOffsets_ = {};
        flagged_ = {};
        const TPlaceCounter screens(std::move(centres_));
        check_.recordsRead = AverageRecordsRead(tree_, screens);
        tree_ = {};
        if (!points_.empty())
            check_.indexedRecordsRead =
                AverageRecordsRead(PlanIndex(points_, plainSize_).AreaTree(points_), screens);
    }

    QByteArrayView data_;
    int codePage_;
    TOV2Check check_;
    TAreaTree tree_;
    std::vector<Open> open_;
    std::vector<qint64> areaOffsets_;
    std::vector<bool> flagged_;
    std::vector<TPlace> centres_;
    std::vector<TIndexPoint> points_;
    qint64 plainSize_ = ov2::areaRecordSize;
};

} // namespace

void TOV2Check::Found::Add(qint64 offset) {
    if (offsets.size() < kMaxOffsets)
        offsets.push_back(offset);
    ++count;
}

TOV2Check CheckOV2(QByteArrayView data, int codePage, bool model) {
    return Checker(data, codePage).run(model);
}

TOV2Check CheckOV2File(const QString& fileName, int codePage, bool model) {
    TFileContent content(fileName);
    return content.Checked([&] { return CheckOV2(content.View(), codePage, model); });
}

QString HiddenPOIsMessage(qint64 count, const QString& language) {
    if (count <= 0)
        return {};
    const QString n = QString::number(count);
    if (count == 1)
        return TOwnText{u"1 POI liegt außerhalb seines Bereichs: ein Gerät zeigt ihn womöglich nicht an.",
                        u"1 POI lies outside its area: a device may not show it.",
                        u"1 POI se trouve hors de sa zone : un appareil risque de ne pas l'afficher."}
            .In(language);
    return TOwnText{u"%1 POIs liegen außerhalb ihres Bereichs: ein Gerät zeigt sie womöglich nicht an.",
                    u"%1 POIs lie outside their area: a device may not show them.",
                    u"%1 POI se trouvent hors de leur zone : un appareil risque de ne pas les afficher."}
        .In(language)
        .arg(n);
}

QString HiddenPOIsWarning(const QString& fileName, const QString& language) {
    try {
        return HiddenPOIsMessage(CheckOV2File(fileName, SystemCodePage(), false).outside.count, language);
    } catch (const PinmarqError&) {
        return {};
    }
}

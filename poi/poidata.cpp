/*
 * Holds POI records as fixed-size slots whose strings lie in append-only blocks, and builds reader
 * results and bounding boxes on that list. Adding or renaming copies the bytes first and touches
 * the slot afterwards, so a failed allocation leaves existing records as they were. Removal only
 * closes the gaps between slots; the bytes stay, so records taken out can go back without a copy.
 * Name changes and records coming or going draw a new generation number, while a moved position
 * does not.
 */
#include "poidata.h"

#include "codepage.h"
#include "error.h"

#include <algorithm>
#include <atomic>

#include <cstring>
#include <limits>

// Append-only blocks of string bytes. A block never moves, so slots point straight at their bytes;
// blocks grow with the list, from 64 KiB up to 4 MiB, and a string longer than that gets its own.
struct TPOIList::Arena {
    std::vector<std::unique_ptr<char[]>> blocks;
    char* free = nullptr;
    qsizetype room = 0;
    qsizetype nextSize = 64 * 1024;
    qint64 total = 0;

    char* allocate(qsizetype size) {
        // A request that does not fit abandons the rest of the current block. A first string of 10
        // bytes opens 64 KiB and sets the next block to 128 KiB. A zero size returns the free
        // pointer as it is, which is null before the first block.
        if (size > room) {
            const qsizetype blockSize = std::max(size, nextSize);
            blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(blockSize)));
            free = blocks.back().get();
            room = blockSize;
            total += blockSize;
            nextSize = std::min<qsizetype>(nextSize * 2, 4 * 1024 * 1024);
        }
        char* at = free;
        free += size;
        room -= size;
        return at;
    }
};

TPOIList::TPOIList() : arena_(std::make_unique<Arena>()) {
    changed();
}
TPOIList::~TPOIList() = default;
// Slots stay valid because the blocks themselves do not move. The source ends up without an arena,
// so it must be assigned to or cleared before strings are added to it again.
TPOIList::TPOIList(TPOIList&& other) noexcept : slots_(std::move(other.slots_)), arena_(std::move(other.arena_)) {
    changed();
    other.changed();
}
TPOIList& TPOIList::operator=(TPOIList&& other) noexcept {
    slots_ = std::move(other.slots_);
    arena_ = std::move(other.arena_);
    changed();
    other.changed();
    return *this;
}

void TPOIList::changed() {
    // One counter serves all lists; the atomic increment keeps numbers distinct even across
    // threads.
    static std::atomic<quint64> last{0};
    generation_ = ++last;
}

TPOIData TPOIList::At(int index) const {
    if (index < 0 || index >= Count())
        throw PinmarqError(QStringLiteral("List index out of bounds (%1); the POI list holds %2 records.")
                               .arg(index)
                               .arg(Count()));
    return (*this)[index];
}

const char* TPOIList::store(QByteArrayView name, QByteArrayView id) {
    // A slot keeps both lengths as quint32, so longer strings are refused before a byte is copied.
    constexpr qsizetype most = std::numeric_limits<quint32>::max();
    if (name.size() > most || id.size() > most)
        throw PinmarqError(QStringLiteral("A POI name or identifier of %1 bytes is too long to keep.")
                               .arg(std::max(name.size(), id.size())));
    char* at = arena_->allocate(name.size() + id.size());
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (!name.isEmpty())
        std::memcpy(at, name.data(), size_t(name.size()));
    if (!id.isEmpty())
        std::memcpy(at + name.size(), id.data(), size_t(id.size()));
    return at;
}

int TPOIList::Add(QByteArrayView name, QByteArrayView id, qint64 long_, qint64 lat) {
    if (slots_.size() >= size_t(std::numeric_limits<int>::max()))
        throw PinmarqError(QStringLiteral("A POI list cannot hold more than %1 records.").arg(Count()));
    const char* text = store(name, id);
    slots_.push_back(Slot{long_, lat, text, quint32(name.size()), quint32(id.size())});
    changed();
    return Count() - 1;
}

void TPOIList::SetName(int index, QByteArrayView name) {
    const TPOIData r = At(index);
    Slot& s = slots_[size_t(index)];
    // A slot has one pointer for both strings, so the unchanged id is copied behind the new name.
    // Its view in r stays readable because allocating never moves old blocks.
    s.text = store(name, r.id);
    s.nameSize = quint32(name.size());
    changed();
}

void TPOIList::SetId(int index, QByteArrayView id) {
    const TPOIData r = At(index);
    Slot& s = slots_[size_t(index)];
    s.text = store(r.name, id);
    s.idSize = quint32(id.size());
    changed();
}

void TPOIList::SetPosition(int index, qint64 long_, qint64 lat) {
    // Called only for its range check.
    At(index);
    slots_[size_t(index)].long_ = long_;
    slots_[size_t(index)].lat = lat;
}

void TPOIList::Delete(int index) {
    At(index);
    slots_.erase(slots_.begin() + index);
    changed();
}

// Flags 0, 1, 0, 1, 0 give 0, -1, 1, -1, 2. Records past the end of a shorter flag vector stay.
std::vector<int> TPOIList::DeleteWhere(const std::vector<bool>& remove) {
    std::vector<int> newIndex(slots_.size());
    size_t kept = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (i < remove.size() && remove[i]) {
            newIndex[i] = -1;
        } else {
            newIndex[i] = int(kept);
            // The write place never passes i, so no unread slot is overwritten.
            slots_[kept++] = slots_[i];
        }
    }
    slots_.resize(kept);
    changed();
    return newIndex;
}

TPOIList::Taken TPOIList::TakeWhere(const std::vector<bool>& remove, std::vector<int>& newIndex) {
    Taken taken;
    newIndex.assign(slots_.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (i < remove.size() && remove[i]) {
            taken.indexes_.push_back(int(i));
            taken.slots_.push_back(slots_[i]);
        } else {
            newIndex[i] = int(kept);
            slots_[kept++] = slots_[i];
        }
    }
    slots_.resize(kept);
    changed();
    return taken;
}

TPOIList::Taken TPOIList::TakeFrom(int first) {
    Taken taken;
    // Clamped, so a negative start takes everything and one past the end takes nothing.
    first = std::clamp(first, 0, Count());
    for (int i = first; i < Count(); ++i)
        taken.indexes_.push_back(i);
    taken.slots_.assign(slots_.begin() + first, slots_.end());
    slots_.resize(size_t(first));
    changed();
    return taken;
}

// Merges two ordered runs. With a, c, e left and b, d taken from 1 and 3, the result is a, b, c,
// d, e and the mapping 0, 2, 4. If fewer records are left than an index needs, the taken one goes
// right after them.
std::vector<int> TPOIList::PutBack(Taken taken) {
    std::vector<int> newIndex(slots_.size());
    std::vector<Slot> merged;
    merged.reserve(slots_.size() + taken.slots_.size());
    size_t next = 0;
    for (size_t t = 0; t < taken.slots_.size(); ++t) {
        while (merged.size() < size_t(taken.indexes_[t]) && next < slots_.size()) {
            newIndex[next] = int(merged.size());
            merged.push_back(slots_[next++]);
        }
        merged.push_back(taken.slots_[t]);
    }
    while (next < slots_.size()) {
        newIndex[next] = int(merged.size());
        merged.push_back(slots_[next++]);
    }
    slots_ = std::move(merged);
    changed();
    return newIndex;
}

void TPOIList::Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    // Frees the string blocks, so views and Taken records obtained earlier must not be used after
    // this.
    arena_ = std::make_unique<Arena>();
    changed();
}

qint64 TPOIList::MemoryUse() const {
    // Counts whole blocks and reserved slots, used or not.
    return qint64(slots_.capacity() * sizeof(Slot)) + arena_->total;
}

namespace {

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

const TShownTexts* shownOf(const std::vector<TShownTexts>& shown, int index) {
    // A binary search, so the texts must stay ascending by record; AddPOI keeps them so by
    // appending growing indexes.
    const auto it = std::lower_bound(shown.begin(), shown.end(), index,
                                     [](const TShownTexts& t, int i) { return t.record < i; });
    return it != shown.end() && it->record == index ? &*it : nullptr;
}

} // namespace

// Every supported single-byte page keeps ASCII as it is, so only other text needs the round trip
// to tell.
bool GivesBack(const QString& text, QByteArrayView bytes) {
    if (text.isEmpty())
        return true;
    if (isAscii(text) && SingleByteEncoding(SystemCodePage()) != nullptr)
        return true;
    return From8Bit(bytes) == text;
}

int TReadResult::AddPOI(const QString& name, const QString& detail, qint64 long_, qint64 lat) {
    // Everything that can fail comes before anything is appended, so an error leaves no half entry.
    const QByteArray name8 = To8Bit(name);
    const QByteArray id8 = To8Bit(detail);
    // One text failing the round trip is enough: the entry then keeps both.
    const bool own = !GivesBack(name, name8) || !GivesBack(detail, id8);
    // Room is made before the record goes in, so the push below cannot throw; grown geometrically,
    // as push_back would, or a file of names the page cannot hold takes quadratic time.
    if (own && shown.size() == shown.capacity())
        shown.reserve(std::max<size_t>(16, shown.capacity() * 2));
    const int index = records.Add(name8, id8, long_, lat);
    if (own)
        shown.push_back({index, name, detail});
    return index;
}

void TReadResult::Truncate(int count) {
    // Deleting from the end shifts nothing, and since the shown texts are ascending, those to drop
    // are all at the back. Truncate(2) with texts for records 1 and 3 keeps only the first.
    while (records.Count() > count)
        records.Delete(records.Count() - 1);
    while (!shown.empty() && shown.back().record >= count)
        shown.pop_back();
    if (stopFlags.size() > size_t(count))
        stopFlags.resize(size_t(count));
}

QString TReadResult::Name(int index) const {
    const TShownTexts* own = shownOf(shown, index);
    return own ? own->name : From8Bit(records.At(index).name);
}

QString TReadResult::Detail(int index) const {
    const TShownTexts* own = shownOf(shown, index);
    return own ? own->detail : From8Bit(records.At(index).id);
}

void TPOIBoundsBuilder::Add(qint64 long_, qint64 lat) {
    if (count_++ == 0) {
        bounds_ = {long_, long_, lat, lat};
        return;
    }
    if (long_ < bounds_.minLong)
        bounds_.minLong = long_;
    if (long_ > bounds_.maxLong)
        bounds_.maxLong = long_;
    if (lat < bounds_.minLat)
        bounds_.minLat = lat;
    if (lat > bounds_.maxLat)
        bounds_.maxLat = lat;
}

TPOIBounds POIBounds(const TPOIList& records) {
    // The builder would answer zeros for an empty list, which look like a real place.
    if (records.IsEmpty())
        throw PinmarqError(QStringLiteral("There are no POIs to measure."));
    TPOIBoundsBuilder builder;
    for (const TPOIData r : records)
        builder.Add(r.long_, r.lat);
    return builder.Bounds();
}

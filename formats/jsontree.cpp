#include "jsontree.h"

#include "jsonstack.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>

struct JsonTreeBuilder {
    using Ch = char;
    using Kind = JsonTree::Kind;

    JsonTreeBuilder(JsonTree& tree, const rapidjson::MemoryStream& stream, size_t size)
        : t(tree), stream_(stream), size_(size) {}

    JsonTree& t;
    const rapidjson::MemoryStream& stream_;
    size_t size_;
    std::vector<std::uint32_t> open;
    JsonTree::Span pendingKey;

    // Room for what the rest of the text will likely add, judged by what the text read so far gave:
    // text that is not JSON fails early without having reserved memory for all of it, and a valid
    // download grows its buffers a few times only. Never more than the text can give.
    template <class Buffer> void makeRoom(Buffer& buffer, size_t more, size_t most) {
        const size_t needed = buffer.size() + more;
        if (needed <= buffer.capacity())
            return;
        const double read = double(std::max<size_t>(stream_.Tell(), 1));
        const double projected = double(needed) * double(size_) / read * 1.125;
        size_t room = size_t(std::min({projected, double(most), double(needed) * 4}));
        room = std::max(room, needed + needed / 8 + 1024); // grows geometrically all the same
        buffer.reserve(room);
    }

    JsonTree::Span store(const char* s, rapidjson::SizeType length) {
        makeRoom(t.pool_, length, size_);
        JsonTree::Span span{static_cast<std::uint32_t>(t.pool_.size()), length};
        t.pool_.append(s, length);
        return span;
    }
    std::uint32_t add(Kind kind, JsonTree::Span text = {}) {
        const auto index = static_cast<std::uint32_t>(t.nodes_.size());
        const std::uint32_t parent = open.empty() ? 0 : open.back();
        makeRoom(t.nodes_, 1, size_ / 2 + 1); // a value takes a byte, and a separator another
        t.nodes_.push_back({kind, pendingKey, text, parent, index + 1});
        pendingKey = {};
        return index;
    }

    bool Null() { return add(Kind::Null), true; }
    bool Bool(bool b) { return add(b ? Kind::True : Kind::False), true; }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
        return add(Kind::Number, store(s, length)), true;
    }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        return add(Kind::String, store(s, length)), true;
    }
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        pendingKey = store(s, length);
        return true;
    }
    bool StartObject() { return open.push_back(add(Kind::Object)), true; }
    bool StartArray() { return open.push_back(add(Kind::Array)), true; }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool close() {
        t.nodes_[open.back()].end = static_cast<std::uint32_t>(t.nodes_.size());
        open.pop_back();
        return true;
    }
    // Numbers arrive as RawNumber only (kParseNumbersAsStringsFlag).
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }
};

bool JsonTree::parse(QByteArrayView utf8) {
    nodes_.clear();
    pool_.clear();
    rapidjson::MemoryStream stream(utf8.data(), static_cast<size_t>(utf8.size()));
    JsonTreeBuilder builder(*this, stream, static_cast<size_t>(utf8.size()));
    // Typical downloads hold about one value for every 16 bytes, and their strings about half the
    // text; this much is reserved for the start only, the rest as parsing goes.
    const size_t start = std::min<size_t>(static_cast<size_t>(utf8.size()), 1 << 20);
    pool_.reserve(start / 2);
    nodes_.reserve(start / 16);
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, JsonStackAllocator> reader;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    bool ok = !reader.Parse<flags>(stream, builder).IsError();
    // The reader takes a zero byte for the end of the text; anything after the value but
    // whitespace, a zero byte included, makes the text no JSON.
    if (ok) {
        for (size_t i = stream.Tell(); i < static_cast<size_t>(utf8.size()); ++i) {
            const char c = utf8[i];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        nodes_.clear();
        pool_.clear();
    }
    return ok;
}

int JsonTree::firstChild(int node) const {
    const Kind k = nodes_[node].kind;
    if (k != Kind::Object && k != Kind::Array)
        return none;
    return nodes_[node].end > static_cast<std::uint32_t>(node) + 1 ? node + 1 : none;
}

int JsonTree::nextSibling(int node) const {
    const std::uint32_t parentEnd = nodes_[nodes_[node].parent].end;
    return nodes_[node].end < parentEnd ? static_cast<int>(nodes_[node].end) : none;
}

int JsonTree::member(int node, std::string_view name) const {
    if (node == none || nodes_[node].kind != Kind::Object)
        return none;
    for (int child = firstChild(node); child != none; child = nextSibling(child))
        if (key(child) == name)
            return child;
    return none;
}

int JsonTree::path(int node, std::string_view dotted) const {
    while (node != none) {
        const size_t dot = dotted.find('.');
        node = member(node, dotted.substr(0, dot));
        if (dot == std::string_view::npos)
            break;
        dotted.remove_prefix(dot + 1);
    }
    return node;
}

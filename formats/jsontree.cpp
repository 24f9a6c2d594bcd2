#include "jsontree.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

struct JsonTreeBuilder {
    using Ch = char;
    using Kind = JsonTree::Kind;

    explicit JsonTreeBuilder(JsonTree& tree) : t(tree) {}

    JsonTree& t;
    std::vector<std::uint32_t> open;
    JsonTree::Span pendingKey;

    JsonTree::Span store(const char* s, rapidjson::SizeType length) {
        JsonTree::Span span{static_cast<std::uint32_t>(t.pool_.size()), length};
        t.pool_.append(s, length);
        return span;
    }
    std::uint32_t add(Kind kind, JsonTree::Span text = {}) {
        const auto index = static_cast<std::uint32_t>(t.nodes_.size());
        const std::uint32_t parent = open.empty() ? 0 : open.back();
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
    // Typical downloads hold about one value for every 16 bytes, and their strings about half the text.
    pool_.reserve(static_cast<size_t>(utf8.size()) / 2);
    nodes_.reserve(static_cast<size_t>(utf8.size()) / 16);
    JsonTreeBuilder builder(*this);
    rapidjson::MemoryStream stream(utf8.data(), static_cast<size_t>(utf8.size()));
    rapidjson::Reader reader;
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

#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A parsed JSON document in one flat vector of nodes in document order, so that neither building,
// walking nor destroying it recurses: a download nested a million levels deep costs memory, not
// stack. Numbers keep the exact text they were written with.
class JsonTree {
public:
    enum class Kind : std::uint8_t { Null, False, True, Number, String, Object, Array };
    static constexpr int none = -1;

    // Parses strict RFC 8259 JSON (one value, only whitespace around it) from UTF-8 bytes.
    // Returns false, leaving the tree empty, when the text is not JSON.
    bool parse(QByteArrayView utf8);

    bool isEmpty() const { return nodes_.empty(); }
    int root() const { return nodes_.empty() ? none : 0; }
    Kind kind(int node) const { return nodes_[node].kind; }
    // Characters of a string (unescaped, UTF-8) or the text of a number as written.
    std::string_view text(int node) const { return view(nodes_[node].text); }
    // Member name of a node that is an object member.
    std::string_view key(int node) const { return view(nodes_[node].key); }

    // Children of an object or array: first(), then next() until none.
    int firstChild(int node) const;
    int nextSibling(int node) const;
    // Value of the first member with this exact name, or none (also when `node` is no object).
    int member(int node, std::string_view name) const;
    // Follows a dotted path such as "favorite.location.latitude" from `node`.
    int path(int node, std::string_view dotted) const;

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Node {
        Kind kind;
        Span key;
        Span text;
        std::uint32_t parent;
        std::uint32_t end; // one past the last node of this node's subtree
    };
    friend struct JsonTreeBuilder;

    std::string_view view(Span s) const { return {pool_.data() + s.offset, s.length}; }

    std::vector<Node> nodes_;
    std::string pool_;
};

#include "xmlruns.h"

#include <QByteArray>
#include <cstring>
#include <pugixml.hpp>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsAt(QByteArrayView text, qsizetype pos, QByteArrayView s) {
    return text.size() - pos >= s.size() && std::memcmp(text.data() + pos, s.data(), size_t(s.size())) == 0;
}

// Moves past the ">" that ends the tag at pos, stepping over quoted attribute values. Sets `empty`
// for a tag that ends in "/>". False at a "<" inside the tag or at the end.
bool skipTag(QByteArrayView text, qsizetype& pos, bool& empty) {
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (c == '<') {
            return false;
        } else if (c == '>') {
            empty = text[i - 1] == '/';
            pos = i + 1;
            return true;
        }
    }
    return false;
}

// Moves past a document type declaration at pos, its internal subset with quoted strings and
// comments included. False when it does not end.
bool skipDoctype(QByteArrayView text, qsizetype& pos) {
    int depth = 0;
    for (qsizetype i = pos + 2; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = text.indexOf(c, i + 1);
            if (i < 0)
                return false;
        } else if (c == '<' && startsAt(text, i, "<!--")) {
            i = text.indexOf("-->", i + 4);
            if (i < 0)
                return false;
            i += 2;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            pos = i + 1;
            return true;
        }
    }
    return false;
}

// Whether the parser takes what comes before the root and the root's start tag, attributes and
// all, as a document of that one element: the pieces were found without a parser, and only what it
// agrees with is parsed in runs.
bool parses(QByteArrayView prolog, QByteArrayView startTag, QByteArrayView name, bool empty) {
    QByteArray document = prolog.toByteArray().append(startTag);
    if (!empty)
        document.append("</").append(name).append('>');
    pugi::xml_document doc;
    if (!doc.load_buffer(document.constData(), size_t(document.size()), pugi::parse_default,
                         pugi::encoding_utf8))
        return false;
    const pugi::xml_node root = doc.first_child();
    return root && root.type() == pugi::node_element && !root.next_sibling() && !root.first_child() &&
           QByteArrayView(root.name()) == name;
}

} // namespace

std::optional<TRootContent> FindRootContent(QByteArrayView text) {
    // A parser stops at a zero byte; whatever it would make of the rest is left to it.
    if (text.isEmpty() || std::memchr(text.data(), 0, size_t(text.size())))
        return std::nullopt;
    qsizetype pos = startsAt(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype prologBegin = pos;
    // Blanks, the declaration, comments, processing instructions and a document type declaration;
    // the parser checks them below.
    for (;;) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        qsizetype end = -1;
        if (startsAt(text, pos, "<!--")) {
            end = text.indexOf("-->", pos + 4);
            if (end >= 0)
                end += 3;
        } else if (startsAt(text, pos, "<?")) {
            end = text.indexOf("?>", pos + 2);
            if (end >= 0)
                end += 2;
        } else if (startsAt(text, pos, "<!DOCTYPE")) {
            end = pos;
            if (!skipDoctype(text, end))
                return std::nullopt;
        } else {
            break;
        }
        if (end < 0)
            return std::nullopt;
        pos = end;
    }
    if (pos >= text.size() || text[pos] != '<')
        return std::nullopt;
    const qsizetype rootBegin = pos;
    qsizetype nameEnd = pos + 1;
    while (nameEnd < text.size() && !isBlank(text[nameEnd]) && text[nameEnd] != '/' && text[nameEnd] != '>')
        ++nameEnd;
    const QByteArrayView root = text.sliced(pos + 1, nameEnd - pos - 1);
    bool empty = false;
    if (root.isEmpty() || root[0] == '!' || root[0] == '?' || !skipTag(text, pos, empty) ||
        !parses(text.sliced(prologBegin, rootBegin - prologBegin), text.sliced(rootBegin, pos - rootBegin), root,
                empty))
        return std::nullopt;
    if (empty)
        return std::nullopt; // nothing inside; rare enough to leave to the whole parse

    // The root's end tag closes the document: "</name", blanks, ">" and then only blanks.
    qsizetype end = text.size();
    while (end > pos && isBlank(text[end - 1]))
        --end;
    if (end == pos || text[end - 1] != '>')
        return std::nullopt;
    qsizetype endTag = end - 1;
    while (endTag > pos && isBlank(text[endTag - 1]))
        --endTag;
    endTag -= root.size() + 2;
    if (endTag < pos || !startsAt(text, endTag, "</") || text.sliced(endTag + 2, root.size()) != root)
        return std::nullopt;
    return TRootContent{text.sliced(rootBegin, pos - rootBegin), root, pos, endTag};
}

qsizetype RunEnd(QByteArrayView text, const TRootContent& root, qsizetype pos, qsizetype length,
                 QByteArrayView cut) {
    if (root.end - pos > length) {
        const qsizetype found = text.indexOf(cut, pos + length);
        if (found >= 0 && found + cut.size() <= root.end)
            return found + cut.size();
    }
    return root.end;
}

bool ForEachRootContentRun(QByteArrayView text, qsizetype length, QByteArrayView cut,
                           const std::function<void(qsizetype begin, qsizetype end)>& run) {
    const auto root = FindRootContent(text);
    if (!root)
        return false;
    for (qsizetype pos = root->begin; pos < root->end;) {
        const qsizetype next = RunEnd(text, *root, pos, length, cut);
        run(pos, next);
        pos = next;
    }
    return true;
}

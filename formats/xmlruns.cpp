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

// Whether the parser takes the root's start tag, attributes and all.
bool parses(QByteArrayView startTag, QByteArrayView name, bool empty) {
    QByteArray element = startTag.toByteArray();
    if (!empty)
        element.append("</").append(name).append('>');
    pugi::xml_document doc;
    return bool(doc.load_buffer(element.constData(), size_t(element.size()), pugi::parse_default,
                                pugi::encoding_utf8));
}

} // namespace

std::optional<TRootContent> FindRootContent(QByteArrayView text) {
    // A parser stops at a zero byte; whatever it would make of the rest is left to it.
    if (text.isEmpty() || std::memchr(text.data(), 0, size_t(text.size())))
        return std::nullopt;
    qsizetype pos = startsAt(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    if (startsAt(text, pos, "<?xml")) {
        const qsizetype end = text.indexOf("?>", pos);
        if (end < 0)
            return std::nullopt;
        pos = end + 2;
    }
    for (;;) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        if (!startsAt(text, pos, "<!--"))
            break;
        const qsizetype end = text.indexOf("-->", pos + 4);
        if (end < 0)
            return std::nullopt;
        pos = end + 3;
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
        !parses(text.sliced(rootBegin, pos - rootBegin), root, empty))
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

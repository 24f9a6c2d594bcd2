#pragma once

#include <QByteArrayView>
#include <functional>
#include <optional>

// Where the content of a document's root element lies, for parsing it in runs (see below).
struct TRootContent {
    QByteArrayView startTag; // the root's start tag as written, attributes and all
    QByteArrayView name;
    qsizetype begin; // the content: from just after the start tag
    qsizetype end;   // up to the end tag
};
// Nothing for a document that the runs do not follow.
std::optional<TRootContent> FindRootContent(QByteArrayView text);
// The end of the run from `pos`: just after the first `cut` at least `length` bytes on, or the end
// of the content.
qsizetype RunEnd(QByteArrayView text, const TRootContent& root, qsizetype pos, qsizetype length,
                 QByteArrayView cut);

// Cuts the content of the root element of an XML document (UTF-8, a byte-order mark allowed), all
// between its start and its end tag, into runs of about `length` bytes for parsing one run at a
// time as a fragment, so that no document of the whole file is built. A run ends just after an
// occurrence of `cut`, such as "</wpt>", or at the end of the content.
//
// This is no XML parser. A cut that falls inside a nested element, a comment or a CDATA section
// leaves a run that does not parse as a fragment, and a document that parses in balanced runs is
// the same document parsed whole. It returns false for what it does not follow, the caller then
// parsing the whole document (which also reports errors): anything outside the root element but
// the XML declaration, comments, processing instructions, a document type declaration and blanks;
// a zero byte; anything before the root, or a root start tag, that the parser does not take.
bool ForEachRootContentRun(QByteArrayView text, qsizetype length, QByteArrayView cut,
                           const std::function<void(qsizetype begin, qsizetype end)>& run);

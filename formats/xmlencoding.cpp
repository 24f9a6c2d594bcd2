/*
 * Turns XML bytes into UTF-8 by looking at the leading bytes first and at the declared encoding
 * second. The order matters: the declaration is searched as single-byte text, which works only
 * once UTF-16 and UTF-32 are ruled out. A document that neither step settles comes back byte for
 * byte.
 */
#include "xmlencoding.h"

#include "codepage.h"

#include <QStringDecoder>
#include <optional>

namespace {

bool startsWith(const QByteArray& content, QByteArrayView prefix) {
    return content.startsWith(prefix);
}

// The value of the encoding pseudo-attribute of an XML declaration at the start, or nothing.
std::optional<QByteArray> declaredEncoding(const QByteArray& content) {
    if (!content.startsWith("<?xml"))
        return std::nullopt;
    const qsizetype declarationEnd = content.indexOf("?>");
    if (declarationEnd < 0)
        return std::nullopt;
    // A view: the declaration may run on through most of a large file.
    const QByteArrayView declaration = QByteArrayView(content).first(declarationEnd);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return std::nullopt;
    at += 8;
    auto skipBlanks = [&] {
        while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' ||
                                           declaration[at] == '\r' || declaration[at] == '\n'))
            ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=')
        return std::nullopt;
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return std::nullopt;
    const char quote = declaration[at++];
    const qsizetype end = declaration.indexOf(quote, at);
    if (end < 0)
        return std::nullopt;
    // Lower case because codePageOf compares exactly: encoding = 'CP1250' gives "cp1250".
    return declaration.sliced(at, end - at).toByteArray().toLower();
}

// The Windows code page an encoding name stands for, or 0.
int codePageOf(const QByteArray& name) {
    static const struct {
        const char* name;
        int page;
    } aliases[] = {
        {"iso-8859-1", 1252}, {"iso8859-1", 1252},     {"iso_8859-1", 1252}, {"latin1", 1252}, {"l1", 1252},
        {"shift_jis", 932},   {"sjis", 932},           {"gbk", 936},         {"gb2312", 936},  {"big5", 950},
        {"euc-kr", 949},      {"ks_c_5601-1987", 949}, {"tis-620", 874},
    };
    for (const auto& a : aliases)
        if (name == a.name)
            return a.page;
    // The first prefix that matches decides: "windows-1250" leaves "1250", so page 1250 if
    // supported, while "cpfoo" fails the number conversion and gives 0.
    for (const char* prefix : {"windows-", "cp", "x-cp"}) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const int page = name.mid(qsizetype(qstrlen(prefix))).toInt(&ok);
        return ok && IsSupportedCodePage(page) ? page : 0;
    }
    return 0;
}

QByteArray decoded(const QByteArray& content, QStringConverter::Encoding encoding) {
    // The whole document goes through in one call, so no half-read character has to wait for a
    // later one.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder(content);
    return text.toUtf8();
}

} // namespace

QByteArray XmlAsUtf8(QByteArray content) {
    // UTF-32 first: its little-endian mark begins with the UTF-16 one.
    if (startsWith(content, QByteArrayView("\xFF\xFE\0\0", 4)) ||
        startsWith(content, QByteArrayView("<\0\0\0", 4)))
        return decoded(content, QStringConverter::Utf32LE);
    // The explicit lengths keep the zero bytes. Without them the view would end at the first zero,
    // here leaving an empty prefix that matches every document.
    if (startsWith(content, QByteArrayView("\0\0\xFE\xFF", 4)) ||
        startsWith(content, QByteArrayView("\0\0\0<", 4)))
        return decoded(content, QStringConverter::Utf32BE);
    // Without a mark, "<?" is needed: 3C 00 3F 00 is UTF-16, where 3C 00 00 00 was UTF-32 above.
    if (startsWith(content, "\xFF\xFE") || startsWith(content, QByteArrayView("<\0?\0", 4)))
        return decoded(content, QStringConverter::Utf16LE);
    if (startsWith(content, "\xFE\xFF") || startsWith(content, QByteArrayView("\0<\0?", 4)))
        return decoded(content, QStringConverter::Utf16BE);
    // The mark outranks the declaration, so a marked file that declares windows-1252 is not
    // decoded a second time.
    if (startsWith(content, "\xEF\xBB\xBF"))
        return content;
    const auto encoding = declaredEncoding(content);
    if (!encoding)
        return content;
    const int page = codePageOf(*encoding);
    if (page == 0)
        return content;
    // The declaration still names the old encoding afterwards, so the parser has to be told to
    // read UTF-8.
    return From8Bit(content, page).toUtf8();
}

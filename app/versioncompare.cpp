/*
 * Orders version texts numerically. The body of a version file is trimmed and then compared like
 * any other version: both texts are cut into components in step, each pair is turned into 32-bit
 * numbers, and the first unequal pair decides. Malformed components raise no error but count 0, so
 * a stray character can change the order.
 */
#include "versioncompare.h"

namespace {

int DigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Splits off the text before the first separator; without one, all that is left.
QStringView NextComponent(QStringView& rest, QChar separator) {
    const qsizetype at = rest.indexOf(separator);
    QStringView component = at < 0 ? rest : rest.left(at);
    // A separator at the very end leaves nothing, so "1." yields just "1" and ends like "1".
    rest = at < 0 ? QStringView() : rest.mid(at + 1);
    return component;
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

qint32 VersionComponentValue(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped here; a tab or line break reaches the digit loop and makes the
    // component 0.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return 0;
    // 2^31 is one more than the largest qint32, but is still needed as the magnitude of the
    // minimum.
    constexpr qint64 kLimit = qint64(1) << 31;
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            return 0;
        magnitude = magnitude * base + digit;
        // Checked after every digit: the magnitude is at most 2^31 before the next step, so even
        // times 16 it fits 64 bits, however long the text is.
        if (magnitude > kLimit)
            return 0;
    }
    if (!negative && magnitude == kLimit)
        return 0;
    return qint32(negative ? -magnitude : magnitude);
}

int CompareVersions(const QString& left, const QString& right, QChar separator) {
    QStringView l = left;
    QStringView r = right;
    int result = 0;
    // The shorter side goes on yielding empty components worth 0 until the longer one is used up.
    while (result == 0 && (!l.isEmpty() || !r.isEmpty())) {
        const qint32 a = VersionComponentValue(NextComponent(l, separator));
        const qint32 b = VersionComponentValue(NextComponent(r, separator));
        if (a < b)
            result = -1;
        else if (a > b)
            result = 1;
    }
    return result;
}

int CompareWithVersionFile(const QString& versionString, const QString& fileBody) {
    QStringView body = fileBody;
    while (!body.isEmpty() && IsBlank(body.front()))
        body = body.mid(1);
    while (!body.isEmpty() && IsBlank(body.back()))
        body.chop(1);
    return CompareVersions(versionString, body.toString(), u'.');
}

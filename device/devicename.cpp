#include "devicename.h"

namespace {

constexpr int maxLength = 40;

// Letters without a decomposition that still have a plain spelling.
QString spelledOut(QChar c) {
    switch (c.unicode()) {
    case u'ä':
        return QStringLiteral("ae");
    case u'ö':
        return QStringLiteral("oe");
    case u'ü':
        return QStringLiteral("ue");
    case u'Ä':
        return QStringLiteral("Ae");
    case u'Ö':
        return QStringLiteral("Oe");
    case u'Ü':
        return QStringLiteral("Ue");
    case u'ß':
        return QStringLiteral("ss");
    case u'æ':
        return QStringLiteral("ae");
    case u'Æ':
        return QStringLiteral("AE");
    case u'œ':
        return QStringLiteral("oe");
    case u'Œ':
        return QStringLiteral("OE");
    case u'ø':
        return QStringLiteral("o");
    case u'Ø':
        return QStringLiteral("O");
    case u'ł':
        return QStringLiteral("l");
    case u'Ł':
        return QStringLiteral("L");
    case u'đ':
        return QStringLiteral("d");
    case u'Đ':
        return QStringLiteral("D");
    default:
        return {};
    }
}

bool forbidden(char16_t c) {
    return c < 0x20 || c == 0x7F || QStringView(u"\\/:*?\"<>|").contains(QChar(c));
}

} // namespace

QString DeviceFileName(const QString& category) {
    QString ascii;
    for (const QChar c : category) {
        const QString spelled = spelledOut(c);
        if (!spelled.isEmpty()) {
            ascii += spelled;
            continue;
        }
        // The base letter of an accented one; a mark alone is dropped.
        for (const QChar d : QString(c).normalized(QString::NormalizationForm_D)) {
            if (d.category() == QChar::Mark_NonSpacing)
                continue;
            ascii += d.unicode() < 0x80 && !forbidden(d.unicode()) ? d : QChar(u'_');
        }
    }
    ascii = ascii.left(maxLength);
    while (!ascii.isEmpty() && (ascii.back() == u' ' || ascii.back() == u'.'))
        ascii.chop(1);
    while (!ascii.isEmpty() && ascii.front() == u' ')
        ascii.remove(0, 1);
    return ascii;
}

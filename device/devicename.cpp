#include "devicename.h"

#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

constexpr int maxLength = 40;

// The spellings of our own: German umlauts as German writes them without them (the tables would
// drop the dots), and letters without a decomposition that have a plain spelling.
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

// Other scripts spelt in Latin letters (Ελλάδα → Ellada, Россия → Rossia, 東京 → dong jing), and
// Latin letters without their accents, by ICU's tables. One transliterator a thread, as one may not
// be used by two threads at once.
QString latinAscii(const QString& text) {
    thread_local const std::unique_ptr<icu::Transliterator> toAscii = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    if (!toAscii)
        return text;
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    toAscii->transliterate(s);
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

} // namespace

QString DeviceFileName(const QString& category) {
    // The German spellings first, which the general tables would make plain letters (ä → a).
    QString spelledCategory;
    for (const QChar c : category) {
        const QString spelled = spelledOut(c);
        spelledCategory += spelled.isEmpty() ? QString(c) : spelled;
    }
    QString ascii;
    for (const QChar c : latinAscii(spelledCategory)) {
        // What the tables leave: the base letter of an accented one; a mark alone is dropped.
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

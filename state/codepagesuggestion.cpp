#include "codepagesuggestion.h"

#include "codepage.h"
#include "codepagenames.h"
#include "owntext.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Enough names beyond ASCII to judge by.
constexpr int kNamesJudged = 2000;

const int singleBytePages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 874};

// Whether any byte is beyond ASCII; eight bytes at a time, as this runs over every name of a list.
bool beyondAscii(QByteArrayView name) {
    const char* p = name.data();
    qsizetype left = name.size();
    for (; left >= 8; p += 8, left -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull)
            return true;
    }
    for (; left > 0; ++p, --left)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return true;
    return false;
}

// A sample of the names beyond ASCII: all of them up to kNamesJudged, else one drawn at random
// from each of kNamesJudged equal runs of them. A fixed stride would meet only one kind of name in
// lists whose scripts take turns (ASCII, Greek, Cyrillic, ... every fifth name); random places in
// each run cannot keep in step with any such pattern, and the same list always gives the same sample.
std::vector<QByteArrayView> sampleNames(const TPOIList& records) {
    // Two passes over the names rather than a list of where every such name is: a million of them
    // would take 4 MB at each open, to be thrown away at once.
    const int count = records.Count();
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += beyondAscii(records[i].name) ? 1 : 0;
    const size_t judged = std::min(total, size_t(kNamesJudged));
    std::vector<QByteArrayView> names;
    names.reserve(judged);
    std::minstd_rand random{quint32(total)};
    size_t run = 0, ordinal = 0;
    // The ordinal (among the names beyond ASCII) taken from the current run; every one while there
    // are no more of them than are judged.
    const auto pickOf = [&](size_t r) {
        if (total <= size_t(kNamesJudged))
            return r;
        const size_t first = r * total / kNamesJudged;
        const size_t end = (r + 1) * total / kNamesJudged;
        return first + random() % (end - first);
    };
    size_t pick = judged > 0 ? pickOf(0) : 0;
    for (int i = 0; i < count && run < judged; ++i) {
        if (!beyondAscii(records[i].name))
            continue;
        if (ordinal++ == pick) {
            names.push_back(records[i].name);
            if (++run < judged)
                pick = pickOf(run);
        }
    }
    return names;
}

// Well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF); counts its sequences
// of more than one byte.
bool isUtf8(QByteArrayView bytes, int& sequences) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int more;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p <= more || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= more; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += more + 1;
        ++sequences;
    }
    return true;
}

// Signs a name may well hold beside its letters.
bool likelySign(char16_t c) {
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Mark_NonSpacing: // accents, vowel signs and points written apart
        return true;
    default:
        return c == u'·' || c == u'°' || c == u'’' || c == u'…' || c == u'¡' || c == u'¿' || c == u'«' ||
               c == u'»' || c == u'€';
    }
}

// Scripts whose names begin with a capital, and whose letters are all beyond ASCII.
bool cased(QChar::Script s) {
    return s == QChar::Script_Greek || s == QChar::Script_Cyrillic;
}

// Whether the names, read in `page`, look like names written in one script: no signs a name
// hardly holds (controls, bytes the page leaves undefined, box drawing, symbols), the letters
// beyond ASCII all of one script, and words shaped as that script writes them.
bool readsWell(const std::vector<QByteArrayView>& names, int page) {
    QChar::Script script = QChar::Script_Unknown;
    qint64 letters = 0, beyond = 0, capitalised = 0, lowerWords = 0;
    for (const QByteArrayView bytes : names) {
        const QString name = From8Bit(bytes, page);
        bool inWord = false, lowerBefore = false, asciiInWord = false, beyondInWord = false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const QChar c = name[i];
            if (!c.isLetter()) {
                if (c.unicode() >= 0x80 && !likelySign(c.unicode()))
                    return false;
                if (c.category() == QChar::Mark_NonSpacing && inWord)
                    continue; // a mark belongs to the word it is written in
                inWord = false;
                continue;
            }
            ++letters;
            const bool ascii = c.unicode() < 0x80;
            if (!ascii) {
                ++beyond;
                const QChar::Script s = c.script();
                if (script == QChar::Script_Unknown)
                    script = s;
                else if (s != script)
                    return false;
                if (c.unicode() == u'ς' && i + 1 < name.size() && name[i + 1].isLetter())
                    return false; // final sigma within a word
            }
            if (!inWord) {
                inWord = true;
                asciiInWord = beyondInWord = false;
                if (!ascii)
                    ++(c.isUpper() ? capitalised : lowerWords);
            } else if (c.isUpper() && lowerBefore && (!ascii || !name[i - 1].isLetter() || name[i - 1].unicode() >= 0x80)) {
                return false; // a capital after a small letter, beyond ASCII
            }
            lowerBefore = c.isLower();
            (ascii ? asciiInWord : beyondInWord) = true;
            if (asciiInWord && beyondInWord && script != QChar::Script_Latin && script != QChar::Script_Unknown)
                return false; // Latin letters within a word of another script
        }
    }
    if (beyond == 0)
        return false;
    if (cased(script) && capitalised == 0 && lowerWords > 0)
        return false; // names of a cased script begin with a capital somewhere
    // Words of Latin letters are mostly plain ones; letters all beyond ASCII are another script.
    return script != QChar::Script_Latin || beyond * 2 <= letters;
}

} // namespace

int SuggestedCodePage(const TPOIList& records, int currentPage, int systemPage) {
    const std::vector<QByteArrayView> names = sampleNames(records);
    if (names.empty() || readsWell(names, currentPage))
        return 0;
    int sequences = 0;
    bool utf8 = true;
    for (const QByteArrayView name : names)
        utf8 = utf8 && isUtf8(name, sequences);
    if (utf8)
        return currentPage != kUtf8CodePage && sequences >= 2 ? kUtf8CodePage : 0;
    std::vector<int> found;
    for (const int page : singleBytePages)
        if (page != currentPage && readsWell(names, page))
            found.push_back(page);
    if (found.size() == 1)
        return found[0];
    // Several pages read well (Western names read as well in the other Latin pages): the names do
    // not say which, unless one of them is the page the system writes in.
    return std::find(found.begin(), found.end(), systemPage) != found.end() ? systemPage : 0;
}

QString CodePageSuggestionText(int codePage, const QString& language) {
    const QString page = CodePageName(codePage, language);
    return TOwnText{u"Die Namen sehen nach %1 aus", u"Names look like %1", u"Les noms semblent écrits en %1"}
        .In(language)
        .arg(page);
}

QString UseCodePageText(const QString& language) {
    return TOwnText{u"Verwenden", u"Use it", u"Utiliser"}.In(language);
}

QString DismissSuggestionText(const QString& language) {
    return TOwnText{u"Hinweis schließen", u"Close the suggestion", u"Fermer la suggestion"}.In(language);
}

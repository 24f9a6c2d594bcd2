#include "codepage.h"

#include "codepage_tables.h"
#include "error.h"

#include <QHash>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct SingleBytePage {
    const char16_t* toUnicode = nullptr;
    std::unique_ptr<std::array<char, 65536>> fromUnicode;
};

const codepage_tables::SingleByteTable* findTable(int codePage) {
    for (int i = 0; i < codepage_tables::count; ++i)
        if (codepage_tables::all[i].page == codePage)
            return &codepage_tables::all[i];
    return nullptr;
}

bool isDoubleByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// The encoding tables are built on first use of a page and live until the program ends.
const SingleBytePage& singleBytePage(const codepage_tables::SingleByteTable& table) {
    static std::mutex mutex;
    // Never destroyed, so the tables outlive every static that converts at exit.
    static auto* const pages = new QHash<int, SingleBytePage*>;
    std::lock_guard lock(mutex);
    SingleBytePage*& page = (*pages)[table.page];
    if (!page) {
        page = new SingleBytePage;
        page->toUnicode = table.toUnicode;
        page->fromUnicode = std::make_unique<std::array<char, 65536>>();
        page->fromUnicode->fill('?');
        for (int b = 0; b < 256; ++b)
            (*page->fromUnicode)[table.toUnicode[b]] = static_cast<char>(b);
    }
    return *page;
}

// One iconv descriptor per direction, page and thread.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw PinmarqError(QStringLiteral("The character set conversion %1 to %2 is not available.")
                                   .arg(QLatin1StringView(from), QLatin1StringView(to)));
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

const char* iconvName(int codePage) {
    switch (codePage) {
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    default:
        return "CP950";
    }
}

Iconv& iconvFor(int codePage, bool toUnicode) {
    thread_local QHash<int, std::shared_ptr<Iconv>> cache;
    const int key = toUnicode ? codePage : -codePage;
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto cd = toUnicode ? std::make_shared<Iconv>("UTF-16LE", iconvName(codePage))
                            : std::make_shared<Iconv>(iconvName(codePage), "UTF-16LE");
        it = cache.insert(key, cd);
    }
    return **it;
}

// The character that the bytes at `in` begin with: how many bytes it takes (1 or 2), its code units
// in `units`; 0 when the first byte begins no character of the page.
int decodeOne(iconv_t cd, const char* in, qsizetype left, char16_t (&units)[2], int& unitCount) {
    for (int n = 1; n <= 2 && n <= left; ++n) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = size_t(n);
        char* outPtr = reinterpret_cast<char*>(units);
        size_t outLeft = sizeof units;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) {
            unitCount = int(sizeof units - outLeft) / 2;
            return inLeft == 0 && unitCount > 0 ? n : 0;
        }
        if (errno != EINVAL) // EINVAL: a lead byte, whose character needs the next byte
            return 0;
    }
    return 0;
}

QString fromDoubleByte(QByteArrayView bytes, int codePage) {
    QString out(bytes.size(), Qt::Uninitialized);
    iconv_t cd = iconvFor(codePage, true).get();
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = static_cast<size_t>(out.size()) * 2;
    if (inLeft == 0 || iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) {
        out.resize((reinterpret_cast<QChar*>(outPtr) - out.constData()));
        return out;
    }
    // iconv does not always stop at the sequence it cannot decode (glibc's CP949 may pass over one
    // at the end), so the text is decoded again a character at a time.
    out.truncate(0);
    for (qsizetype i = 0; i < bytes.size();) {
        char16_t units[2];
        int unitCount = 0;
        const int length = decodeOne(cd, bytes.data() + i, bytes.size() - i, units, unitCount);
        if (length == 0) {
            // Undecodable or incomplete: the byte becomes the character of that number.
            out.append(QChar(char16_t(static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const QChar*>(units), unitCount);
        i += length;
    }
    return out;
}

// Whether two bytes read as one character of the page.
bool formsCharacter(int codePage, char lead, char trail) {
    const char pair[2] = {lead, trail};
    char16_t units[2];
    int unitCount = 0;
    return decodeOne(iconvFor(codePage, true).get(), pair, 2, units, unitCount) == 2;
}

// The bytes from 0x80 on that decoding can leave as the character of the same number: those that
// are no character on their own (undefined, or a lead byte whose character needs the next byte).
// Only such a character stands in for its byte; one the page gives another byte, or none, is "?".
bool canStandIn(int codePage, char16_t c) {
    static std::mutex mutex;
    static QHash<int, std::array<bool, 128>> pages;
    std::lock_guard lock(mutex);
    auto it = pages.find(codePage);
    if (it == pages.end()) {
        std::array<bool, 128> standIn{};
        iconv_t cd = iconvFor(codePage, true).get();
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            char16_t units[2];
            int unitCount = 0;
            standIn[size_t(b - 0x80)] = decodeOne(cd, &byte, 1, units, unitCount) == 0;
        }
        it = pages.insert(codePage, standIn);
    }
    return (*it)[size_t(c - 0x80)];
}

QByteArray toDoubleByte(QStringView text, int codePage) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    iconv_t cd = iconvFor(codePage, false).get();
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char* outPtr = out.data();
    size_t outLeft = out.size();
    std::vector<qsizetype> standIns;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) || inLeft == 0)
            break;
        char16_t c;
        std::memcpy(&c, in, 2);
        // The characters that undecodable bytes became turn back into those bytes.
        const bool standIn = c >= 0x80 && c <= 0xFF && canStandIn(codePage, c);
        if (standIn)
            standIns.push_back(outPtr - out.constData());
        *outPtr++ = standIn ? static_cast<char>(c) : '?';
        --outLeft;
        in += 2;
        inLeft -= 2;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(outPtr - out.constData());
    // Such a byte is often a lead byte, which the next byte may now complete to another character:
    // the text would change with every save and read. It becomes "?" there, which nothing completes.
    for (qsizetype at : standIns)
        if (at + 1 < out.size() && formsCharacter(codePage, out[at], out[at + 1]))
            out[at] = '?';
    return out;
}

// The system code page and, for a single-byte page, its tables: one immutable descriptor, replaced
// as a whole, so that a conversion on another thread sees a page and tables that belong together.
// Descriptors are kept for the life of the program (one per page at most), so a pointer once read
// stays valid.
struct SystemPage {
    int codePage;
    const SingleBytePage* tables; // nullptr for the double-byte pages
};

const SystemPage* descriptorFor(int codePage) {
    static std::mutex mutex;
    static auto* const descriptors = new QHash<int, const SystemPage*>;
    std::lock_guard lock(mutex);
    const SystemPage*& d = (*descriptors)[codePage];
    if (!d) {
        const auto* table = findTable(codePage);
        d = new SystemPage{codePage, table ? &singleBytePage(*table) : nullptr};
    }
    return d;
}

std::atomic<const SystemPage*> systemPageDescriptor{nullptr};
thread_local const SystemPage* threadPageDescriptor = nullptr;

const SystemPage& systemPage() {
    if (threadPageDescriptor)
        return *threadPageDescriptor;
    const SystemPage* page = systemPageDescriptor.load(std::memory_order_acquire);
    if (!page) {
        static const SystemPage* const initial = descriptorFor(1252);
        page = initial;
    }
    return *page;
}

QByteArray encode(const SingleBytePage& page, QStringView text) {
    const auto& map = *page.fromUnicode;
    QByteArray out(text.size(), Qt::Uninitialized);
    char* o = out.data();
    for (QChar c : text)
        *o++ = map[c.unicode()];
    return out;
}

QString decode(const SingleBytePage& page, QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (char b : bytes)
        *o++ = QChar(page.toUnicode[static_cast<unsigned char>(b)]);
    return out;
}

} // namespace

int CodePageForLocale(const QString& localeId) {
    QString id;
    id.reserve(localeId.size());
    for (QChar c : localeId)
        id.append((c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c);
    const QString tag = id.section(u'_', 0, 0);
    static const QHash<QString, int> byTag = [] {
        QHash<QString, int> h;
        auto add = [&h](int page, std::initializer_list<const char16_t*> tags) {
            for (const char16_t* t : tags)
                h.insert(QString::fromUtf16(t), page);
        };
        add(1250, {u"cs", u"hr", u"hu", u"pl", u"ro", u"sk", u"sl", u"sq", u"sr-latn"});
        add(1251, {u"az-cyrl", u"be", u"bg", u"kk", u"mk", u"ru", u"sr-cyrl", u"uk", u"uz-cyrl"});
        add(1253, {u"el"});
        add(1254, {u"az-latn", u"tr", u"uz-latn"});
        add(1255, {u"he"});
        add(1256, {u"ar", u"fa", u"pa-arab", u"ur", u"uz-arab"});
        add(1257, {u"et", u"lt", u"lv"});
        add(1258, {u"vi"});
        add(874, {u"th"});
        add(932, {u"ja"});
        add(949, {u"ko"});
        return h;
    }();
    if (tag.startsWith(u'z')) {
        const QString whole = id.section(u'@', 0, 0);
        static const QHash<QString, int> chinese = {
            {QStringLiteral("zh_cn"), 936},      {QStringLiteral("zh_sg"), 936},
            {QStringLiteral("zh-hans_hk"), 936}, {QStringLiteral("zh-hans_mo"), 936},
            {QStringLiteral("zh_hk"), 950},      {QStringLiteral("zh_mo"), 950},
            {QStringLiteral("zh_tw"), 950}};
        if (auto it = chinese.find(whole); it != chinese.end())
            return *it;
        if (whole.size() >= 2 && whole.at(1) == u'h')
            return 936;
        return 1252;
    }
    return byTag.value(tag, 1252);
}

int CodePageFromEnvironment() {
    QByteArray locale;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        locale = qgetenv(name);
        if (!locale.isEmpty())
            break;
    }
    // "de_DE.UTF-8@euro": the codeset and the modifier say nothing about the language.
    qsizetype cut = locale.indexOf('.');
    if (cut < 0)
        cut = locale.indexOf('@');
    if (cut >= 0)
        locale.truncate(cut);
    if (locale.isEmpty() || locale == "C" || locale == "POSIX")
        return 1252;
    return CodePageForLocale(QString::fromLatin1(locale));
}

bool IsSupportedCodePage(int codePage) {
    return findTable(codePage) || isDoubleByte(codePage) || codePage == kUtf8CodePage;
}

int SystemCodePage() {
    return systemPage().codePage;
}

const char* SingleByteEncoding(int codePage) {
    const auto* table = findTable(codePage);
    return table ? singleBytePage(*table).fromUnicode->data() : nullptr;
}

void SetSystemCodePage(int codePage) {
    if (!IsSupportedCodePage(codePage))
        throw PinmarqError(QStringLiteral("The code page %1 is not supported.").arg(codePage));
    systemPageDescriptor.store(descriptorFor(codePage), std::memory_order_release);
}

int SetThreadCodePage(int codePage) {
    if (codePage != 0 && !IsSupportedCodePage(codePage))
        throw PinmarqError(QStringLiteral("The code page %1 is not supported.").arg(codePage));
    const int replaced = threadPageDescriptor ? threadPageDescriptor->codePage : 0;
    threadPageDescriptor = codePage != 0 ? descriptorFor(codePage) : nullptr;
    return replaced;
}

QByteArray To8Bit(QStringView text) {
    const SystemPage& page = systemPage();
    return page.tables ? encode(*page.tables, text) : To8Bit(text, page.codePage);
}

QString From8Bit(QByteArrayView bytes) {
    const SystemPage& page = systemPage();
    return page.tables ? decode(*page.tables, bytes) : From8Bit(bytes, page.codePage);
}

QByteArray To8Bit(QStringView text, int codePage) {
    if (const auto* table = findTable(codePage))
        return encode(singleBytePage(*table), text);
    if (isDoubleByte(codePage))
        return toDoubleByte(text, codePage);
    if (codePage == kUtf8CodePage)
        return text.toUtf8();
    throw PinmarqError(QStringLiteral("The code page %1 is not supported.").arg(codePage));
}

QString From8Bit(QByteArrayView bytes, int codePage) {
    if (const auto* table = findTable(codePage))
        return decode(singleBytePage(*table), bytes);
    if (isDoubleByte(codePage))
        return fromDoubleByte(bytes, codePage);
    if (codePage == kUtf8CodePage)
        return QString::fromUtf8(bytes);
    throw PinmarqError(QStringLiteral("The code page %1 is not supported.").arg(codePage));
}

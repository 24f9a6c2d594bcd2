/*
 * Supplies the code pages offered for choice and their display names. Both come from one table, so
 * a row added there makes a page choosable and named at once; UTF-8 has no row and each function
 * treats it separately.
 */
#include "codepagenames.h"

#include "codepage.h"
#include "owntext.h"

namespace {

struct Name {
    int page;
    TOwnText name;
};

// The order of the rows is the order in which ChoosableCodePages returns the pages.
const Name names[] = {
    {1252, {u"Westeuropäisch", u"Western European", u"Europe occidentale"}},
    {1250, {u"Mitteleuropäisch", u"Central European", u"Europe centrale"}},
    {1251, {u"Kyrillisch", u"Cyrillic", u"Cyrillique"}},
    {1253, {u"Griechisch", u"Greek", u"Grec"}},
    {1254, {u"Türkisch", u"Turkish", u"Turc"}},
    {1255, {u"Hebräisch", u"Hebrew", u"Hébreu"}},
    {1256, {u"Arabisch", u"Arabic", u"Arabe"}},
    {1257, {u"Baltisch", u"Baltic", u"Balte"}},
    {1258, {u"Vietnamesisch", u"Vietnamese", u"Vietnamien"}},
    {874, {u"Thailändisch", u"Thai", u"Thaï"}},
    {932, {u"Japanisch", u"Japanese", u"Japonais"}},
    {936, {u"Chinesisch, vereinfacht", u"Simplified Chinese", u"Chinois simplifié"}},
    {949, {u"Koreanisch", u"Korean", u"Coréen"}},
    {950, {u"Chinesisch, traditionell", u"Traditional Chinese", u"Chinois traditionnel"}},
};

} // namespace

const std::vector<int>& ChoosableCodePages() {
    // The lambda runs once, at the first call; later calls return the same vector.
    static const std::vector<int> pages = [] {
        std::vector<int> p;
        for (const Name& n : names)
            p.push_back(n.page);
        p.push_back(kUtf8CodePage);
        return p;
    }();
    return pages;
}

QString CodePageName(int codePage, const QString& language) {
    if (codePage == kUtf8CodePage)
        return QStringLiteral("UTF-8");
    for (const Name& n : names) {
        if (n.page != codePage)
            continue;
        // In English, 932 gives "Japanese (932)".
        return QStringLiteral("%1 (%2)").arg(n.name.In(language)).arg(codePage);
    }
    // A page without a row is shown as its bare number.
    return QString::number(codePage);
}

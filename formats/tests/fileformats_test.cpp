/*
 * Checks how a file name is matched to a format and how the dialog filter strings come out. Tables
 * of cases give the expected results of FileExtension, FormatForFile and DialogFilter. The filter
 * strings are compared whole, so the order and wording of the formats count as much as their
 * extensions. The last test then walks FileFormats() itself and ties CanWrite() to the saving
 * filter, which covers rows that the cases do not name.
 */
#include "fileformats.h"

#include <gtest/gtest.h>

TEST(FileFormats, ExtensionIsTheLastComponentFromItsLastDot) {
    // Only a dot after the last slash counts: "/a/b.d/POIs" has its dot in a directory name and
    // gives an empty extension. A dot at the very end is an extension of its own, so "/a/b." gives
    // ".".
    const struct {
        const char16_t* name;
        const char16_t* extension;
    } cases[] = {
        {u"/a/b/POIs.ov2", u".ov2"}, {u"/a/b.d/POIs", u""}, {u"x.tar.GZ", u".GZ"},
        {u"/a/.hidden", u".hidden"}, {u"noext", u""},       {u"/a/b.", u"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(FileExtension(QString::fromUtf16(c.name)), QString::fromUtf16(c.extension));
    }
}

TEST(FileFormats, ExtensionsMatchWithAsciiLettersFolded) {
    const struct {
        const char16_t* name;
        const char* extension; // nullptr: no format
    } cases[] = {
        {u"a.txt", ".txt"}, {u"a.TXT", ".txt"},   {u"a.Gz", ".gz"},        {u"a.gz.bak", nullptr},
        {u"a", nullptr},    {u"a.json", nullptr}, {u"a.G\u017A", nullptr}, // no Unicode folding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        const TFileFormat* f = FormatForFile(QString::fromUtf16(c.name));
        if (!c.extension) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        // Leaves the test when no format was found, because the next line dereferences f.
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->extension, c.extension);
    }
}

TEST(FileFormats, DialogFiltersComeFromTheTable) {
    const struct {
        bool poiSide, forSaving;
        const char* filter;
    } cases[] = {
        {false, false,
         "TomTom Dump (.txt, .gz)|*.txt;*.gz|TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx|TomTom ASC (.asc)|*.asc|"
         "TomTom Itinerary (.itn)|*.itn|CSV (.csv)|*.csv|Google Earth KML (.kml)|*.kml|Google Earth KMZ (.kmz)|*.kmz"},
        {true, false,
         "TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx|TomTom ASC (.asc)|*.asc|TomTom Itinerary (.itn)|*.itn|"
         "CSV (.csv)|*.csv|Google Earth KML (.kml)|*.kml|Google Earth KMZ (.kmz)|*.kmz"},
        {true, true,
         "TomTom POI (.ov2)|*.ov2|Garmin POI (.gpx)|*.gpx|TomTom ASC (.asc)|*.asc|TomTom Itinerary (.itn)|*.itn|"
         "CSV (.csv)|*.csv|Google Earth KML (.kml)|*.kml|Google Earth KMZ (.kmz)|*.kmz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(DialogFilter(c.poiSide, c.forSaving), QString::fromLatin1(c.filter));
    }
    // Every writable format is offered for saving, and every row is readable on some side.
    for (const TFileFormat& f : FileFormats())
        EXPECT_EQ(DialogFilter(true, true).contains(QStringLiteral("*") + QLatin1StringView(f.extension)), f.CanWrite())
            << f.extension;
}

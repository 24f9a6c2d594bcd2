/*
 * Checks that KML text and KMZ archives turn into the expected POI rows or the exact error text,
 * and that what the writer produces reads back unchanged. Inputs are built in memory: small
 * helpers wrap a KML body in a fixed header, pack entries into a zip and then falsify a size field
 * in it. The reader table runs its cases through two ways of parsing and demands the same outcome
 * from both. Expected line and column numbers depend on the helper's header, so changing that
 * header shifts them.
 */
#include "codepage.h"
#include "kmlplain.h"
#include "kmlreader.h"
#include "kmlwriter.h"
#include "kmz.h"
#include "temp_dir.h"
#include "text_cases.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the code page before each test, so results don't depend on the machine. Names read from KML
// must still keep characters that 1252 lacks, such as U+4E2D.
class KML : public ::testing::Test {
protected:
    void SetUp() override { SetSystemCodePage(1252); }
};

QByteArray kml(const char* body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n") +
           body + "</kml>\n";
}

// The cause is filled in last, so a percent sign with a digit inside it can't be taken for a place
// marker.
QString kmlError(int line, int column, const QString& cause) {
    return u"The file \"t.kml\" is not valid KML at line %1, column %2: %3"_s.arg(line).arg(column).arg(cause);
}

// A zip archive of the entries, each stored as it is given.
QByteArray zipOf(const std::vector<std::pair<const char*, QByteArray>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer that libzip owns and grows as the archive is written.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive releases its reference to the source. This extra one keeps the buffer
    // alive so that it can be read back below.
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    // The final 0 of zip_source_buffer leaves the bytes with the caller, uncopied, so `entries`
    // must outlive zip_close, which is when they are read. No compression method is set, so
    // libzip's default applies; the bomb test needs its blanks to shrink.
    for (const auto& [name, bytes] : entries)
        zip_file_add(archive, name, zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0), 0);
    // The archive's bytes reach the buffer only here, so its size and content must be taken
    // afterwards. EXPECT is used since ASSERT can't stand in a function that returns a value.
    EXPECT_EQ(zip_close(archive), 0);
    zip_stat_t stat;
    zip_source_stat(out, &stat);
    QByteArray zip(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_open(out);
    EXPECT_EQ(zip_source_read(out, zip.data(), stat.size), zip_int64_t(stat.size));
    zip_source_close(out);
    // Drops the reference kept above, which frees the buffer.
    zip_source_free(out);
    return zip;
}

// The archive of one entry "doc.kml" with the size of its content given as `size` in the local header
// and the central directory, as a zip bomb may give it.
QByteArray withStatedSize(QByteArray zip, qsizetype contentSize, quint32 size) {
    // The name occurs once after the local header and once after the central directory record;
    // stepping on by its 7 bytes finds the second. The array came by value, so the caller's
    // archive stays as it was and can be altered again.
    for (qsizetype at = 0; (at = zip.indexOf(QByteArrayView("doc.kml"), at)) >= 0; at += 7) {
        // A central record has 46 fixed bytes before the name, a local header 30. For the local
        // header of the first entry `at` is 30, so mid(-16, 4) is empty and the test is false.
        const bool central = zip.mid(at - 46, 4) == "PK\x01\x02";
        // The uncompressed size lies 24 bytes into a central record and 22 into a local header.
        // With the name at 30, the local field is therefore at 30 - 8 = 22.
        const qsizetype sizeAt = at - (central ? 46 - 24 : 30 - 22);
        // Proves that the offset hits the size field before it is overwritten.
        EXPECT_EQ(qFromLittleEndian<quint32>(zip.constData() + sizeAt), quint32(contentSize));
        qToLittleEndian<quint32>(size, zip.data() + sizeAt);
    }
    return zip;
}

} // namespace

// The picture is passed over, the extension matches in upper case too, and the second KML entry
// adds no rows. Coordinates are held in units of 1/100000 degree, so 1,2 becomes 100000, 200000.
TEST_F(KML, KmzReadsItsFirstKmlEntryAndNamesItInErrors) {
    const QByteArray point = kml("<Placemark><name>A</name><Point><coordinates>1,2</coordinates></Point></Placemark>");
    const QByteArray other = kml("<Placemark><name>B</name><Point><coordinates>3,4</coordinates></Point></Placemark>");
    EXPECT_EQ(Rows(ReadKMZ(zipOf({{"images/a.png", "x"}, {"files/Doc.KML", point}, {"b.kml", other}}), u"t.kmz"_s)),
              (std::vector<PoiRow>{{u"A"_s, {}, 100000, 200000}}));
    try {
        ReadKMZ(zipOf({{"doc.kml", kml("<Placemark><Point><coordinates>1</coordinates></Point></Placemark>")}}),
                u"t.kmz"_s);
        ADD_FAILURE() << "no error";
    } catch (const PinmarqError& e) {
        EXPECT_EQ(e.text(), u"The file \"t.kmz (doc.kml)\" is not valid KML at line 3, column 20: the coordinates of "
                            "a Point are not one longitude,latitude[,altitude]."_s);
    }
}

// Each case gives a name, the input, the rows expected and the error text expected, one of the
// last two being empty, or both for a file without placemarks. An element's reported column is one
// past its opening bracket: after the 18 characters of Placemark and Point, coordinates opens at
// column 19 and is reported at 20. A mismatched end tag is reported after its two opening
// characters instead.
TEST_F(KML, ReadsPointsOfPlacemarks) {
    // The depth limit counts the kml element itself. With 1000 folders the last is the 1001st
    // element open; it starts at 999 * 8 + 1 = 7993 and is reported at 7994. The deepest form
    // allowed is kml, 996 folders, Placemark, Point and coordinates, 1000 in all.
    ExpectReaderCases(
        {
            {"nested folders in order, ids from ExtendedData, description left out",
             kml("<Document><Folder><name>F</name>"
                 "<Placemark><name>A &amp; B</name><description>d</description>"
                 "<ExtendedData><Data name=\"other\"><value>o</value></Data><Data name=\"id\"><value>a1</value></Data>"
                 "</ExtendedData><Point><coordinates> 4.89707,52.37803,0 </coordinates></Point></Placemark>"
                 "<Folder><Placemark><name><![CDATA[C<D>]]></name><Point><coordinates>\n-180,-90\n</coordinates>"
                 "</Point></Placemark></Folder></Folder>"
                 "<Placemark><name>E</name><Point><coordinates>1.5, 2.5</coordinates></Point></Placemark></Document>"),
             {{u"A & B"_s, u"a1"_s, 489707, 5237803}, {u"C<D>"_s, {}, -18000000, -9000000}, {u"E"_s, {}, 150000, 250000}},
             {}},
            {"MultiGeometry points each, lines and polygons left out, prefixes",
             kml("<kml:Document xmlns:kml=\"http://www.opengis.net/kml/2.2\"><kml:Placemark><kml:name>M</kml:name>"
                 "<kml:MultiGeometry><kml:Point><kml:coordinates>1,2</kml:coordinates></kml:Point>"
                 "<kml:LineString><kml:coordinates>1,2 3,4</kml:coordinates></kml:LineString>"
                 "<kml:MultiGeometry><kml:Point><kml:coordinates>3,4</kml:coordinates></kml:Point></kml:MultiGeometry>"
                 "</kml:MultiGeometry></kml:Placemark>"
                 "<kml:Placemark><kml:name>Line</kml:name><kml:LineString><kml:coordinates>1,2 3,4</kml:coordinates>"
                 "</kml:LineString></kml:Placemark></kml:Document>"),
             {{u"M"_s, {}, 100000, 200000}, {u"M"_s, {}, 300000, 400000}}, {}},
            {"names beyond the code page", kml("<Placemark><name> \xE2\x82\xAC \xE4\xB8\xAD </name><Point><coordinates>0,0</coordinates></Point></Placemark>"),
             {{u"\u20AC \u4E2D"_s, {}, 0, 0}}, {}},
            {"no placemarks", kml("<Document/>"), {}, {}},
            {"line ends as the parser gives them, references, text split by a comment",
             kml("<Placemark><name>a\r\nb\rc&#13;&#x20AC;&lt;<!-- x --> d</name><ExtendedData><Data name='&#105;d'>"
                 "<value><![CDATA[i\r\n]]>&amp;</value></Data></ExtendedData><Point><coordinates>0,0</coordinates></Point></Placemark>"),
             {{u"a\nb\nc\r\u20AC< d"_s, u"i\n&"_s, 0, 0}}, {}},
            {"a document type, left to the parser",
             "<?xml version=\"1.0\"?>\n<!DOCTYPE kml>\n<kml><Placemark><name>A</name><Point><coordinates>1,2</coordinates>"
             "</Point></Placemark></kml>",
             {{u"A"_s, {}, 100000, 200000}}, {}},
            // Errors: the position of the element at fault.
            {"two tuples in a Point",
             kml("<Placemark><Point>\n  <coordinates>1,2 3,4</coordinates></Point></Placemark>"), {},
             kmlError(4, 4, u"the coordinates of a Point are not one longitude,latitude[,altitude]."_s)},
            {"nothing but a Point without coordinates", kml("<Placemark><Point/></Placemark>"), {},
             u"The file \"t.kml\" holds no POI with a place: 1 Point(s) without coordinates (line 3)."_s},
            {"latitude out of range", kml("<Placemark><Point><coordinates>1,91</coordinates></Point></Placemark>"), {},
             kmlError(3, 20, u"the latitude 91 lies outside -90 to 90 degrees."_s)},
            {"malformed XML", kml("<Placemark><name>a</Placemark>"), {},
             u"The file \"t.kml\" is not valid XML: Start-end tags mismatch at line 3, column 21."_s},
            // Nesting past the limit ends the reading at the element that goes too deep.
            {"folders nested too deep",
             kml(QByteArray(QByteArray("<Folder>").repeated(1000) + QByteArray("</Folder>").repeated(1000)).constData()), {},
             kmlError(3, 7994, u"elements are nested more than 1000 deep."_s)},
            {"multi-geometries nested too deep",
             kml(QByteArray(QByteArray("<Placemark>") + QByteArray("<MultiGeometry>").repeated(999) +
                            QByteArray("</MultiGeometry>").repeated(999) + "</Placemark>")
                     .constData()),
             {}, kmlError(3, 14983, u"elements are nested more than 1000 deep."_s)},
            // Nesting is judged as elements open, before anything that comes after them.
            {"nested too deep and never closed",
             kml(QByteArray(QByteArray("<Folder>").repeated(1000) + QByteArray("</Folder>").repeated(999)).constData()),
             {}, kmlError(3, 7994, u"elements are nested more than 1000 deep."_s)},
            {"a start tag past the limit that goes wrong",
             kml(QByteArray(QByteArray("<Folder>").repeated(999) + "<Folder name=>").constData()), {},
             kmlError(3, 7994, u"elements are nested more than 1000 deep."_s)},
            {"malformed XML before the limit is reached",
             kml(QByteArray(QByteArray("<Folder>").repeated(999) + "</Document>" + QByteArray("<Folder>").repeated(9))
                     .constData()),
             {}, u"The file \"t.kml\" is not valid XML: Start-end tags mismatch at line 3, column 7995."_s},
            {"the deepest nesting allowed",
             kml(QByteArray(QByteArray("<Folder>").repeated(996) +
                            "<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>" +
                            QByteArray("</Folder>").repeated(996))
                     .constData()),
             {{{}, {}, 100000, 200000}}, {}},
        },
        [](const QByteArray& content) {
            // Both ways give the same, the way without a document tree where it takes the text.
            QString plainError;
            std::vector<PoiRow> plain;
            // The error is kept rather than reported, since whether it is right depends on what
            // the parser does with the same text.
            try {
                plain = Rows(ReadKML(content, u"t.kml"_s));
            } catch (const PinmarqError& e) {
                plainError = e.text();
            }
            try {
                // Getting past this call means the parser accepted the text, so the first way must
                // have left no error and the same rows.
                TReadResult parsed = ReadKML(content, u"t.kml"_s, TKMLParsing::ParserOnly);
                EXPECT_TRUE(plainError.isEmpty()) << plainError.toStdString();
                EXPECT_EQ(plain, Rows(parsed));
                return parsed;
            } catch (const PinmarqError& e) {
                // If the first way succeeded, its error text is empty and this fails, so a text
                // accepted by just one of the two is noticed.
                EXPECT_EQ(plainError, e.text());
                // Passed on so that the text is also compared with the one the case expects.
                throw;
            }
        });
}

TEST_F(KML, WrittenFilesReadBackAlsoZipped) {
    PoiSide side;
    // The three POIs cover markup characters, line ends and a tab in a name, the extreme corner of
    // the coordinates, and a missing name with the smallest steps either side of zero.
    side.add(u"Home & <Work>"_s, u"h1"_s, 1340495, 5252001)
        .add(u"Caf\u00E9\r\n\u20AC\t x"_s, {}, -18000000, -9000000)
        .add({}, u"only id"_s, 1, -1);
    const QByteArray bytes = KMLBytes(side.records, u"/a/POIs.kml"_s);
    // The document's name is the last part of the path given, and 1340495 is written as 13.40495.
    EXPECT_TRUE(bytes.contains("  <name>POIs.kml</name>\n  <Placemark>\n    <name>Home &amp; &lt;Work&gt;</name>\n"
                               "    <ExtendedData><Data name=\"id\"><value>h1</value></Data></ExtendedData>\n"
                               "    <Point><coordinates>13.40495,52.52001</coordinates></Point>\n  </Placemark>\n"))
        << bytes.toStdString();
    EXPECT_EQ(Rows(ReadKML(bytes, u"t.kml"_s)), Rows(side.read));
    TReadResult plain; // our files never need the parser
    EXPECT_TRUE(ReadPlainKML(bytes, u"t.kml"_s, plain));
    EXPECT_EQ(Rows(plain), Rows(side.read));

    TempDir dir;
    const QString kmz = dir.path(u"POIs.kmz"_s);
    SaveKMZ(side.records, kmz);
    // The signature of a zip's first local header, which shows that the file is an archive and not
    // bare KML.
    EXPECT_TRUE(TempDir::read(kmz).startsWith("PK\x03\x04"));
    EXPECT_EQ(Rows(LoadKMZ(kmz)), Rows(side.read));
}

TEST_F(KML, ZipErrorsNameTheFile) {
    TempDir dir;
    // A zip bomb's ways: the entry's size understated; stated as it is, but far more than any KML
    // compresses to; or overstated, so as to have the reader set aside room for it.
    const QByteArray content = kml(QByteArray(1000, ' ').constData());
    const QByteArray small = zipOf({{"doc.kml", content}});
    const QByteArray blanks = kml(QByteArray(1 << 20, ' ').constData());
    // The limit is measured against the whole archive: 1 MiB of blanks deflates to far less than a
    // 200th of its size, so the true size alone is enough to have it refused.
    const QByteArray bomb = zipOf({{"doc.kml", blanks}});
    const QString tooMuch = u"it would inflate to more than 200 times the archive's %1 bytes; no real KMZ file is "
                            "compressed that much."_s;
    // An empty file counts as an archive without entries, while one cut to 40 bytes has lost its
    // central directory and can't be opened. An entry named just "kml" has no extension and
    // doesn't count. The stated size of 100 is under the limit, so that fault shows only once more
    // bytes come out.
    const struct {
        QString file;
        // Only the start is compared, as the text that follows "archive: " isn't fixed here.
        QString start;  // of the error text
        QString entry{}; // named after the file
    } cases[] = {
        {dir.write(u"a.kmz"_s, "<kml/>"), u"it is not a KMZ (zip) archive: "_s},
        {dir.write(u"b.kmz"_s, {}), u"it holds no .kml file."_s},
        {dir.write(u"c.kmz"_s, zipOf({{"doc.txt", "x"}, {"kml", "y"}})), u"it holds no .kml file."_s},
        {dir.write(u"d.kmz"_s, withStatedSize(small, content.size(), 100)),
         u"it holds more than the 100 bytes its archive gives as its size."_s, u" (doc.kml)"_s},
        {dir.write(u"e.kmz"_s, zipOf({{"doc.kml", kml("")}}).first(40)), u"it is not a KMZ (zip) archive: "_s},
        {dir.write(u"f.kmz"_s, bomb), tooMuch.arg(bomb.size()), u" (doc.kml)"_s},
        {dir.write(u"g.kmz"_s, withStatedSize(small, content.size(), 0x7FFFFFFF)), tooMuch.arg(small.size()),
         u" (doc.kml)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        try {
            LoadKMZ(c.file);
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            // All three values go in with one call, so a percent sign in the temporary path isn't
            // taken for a place marker.
            EXPECT_TRUE(e.text().startsWith(u"Cannot read the file \"%1%2\": %3"_s.arg(c.file, c.entry, c.start)))
                << e.text().toStdString();
        }
    }
}

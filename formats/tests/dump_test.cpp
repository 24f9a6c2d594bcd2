/*
 * Checks how an account dump in JSON becomes point records. ReadDumpContent gets a file's bytes,
 * unpacked for gzip, ParseDump turns such bytes into records, mending known malformed spots, and
 * LoadDump goes from a path to the result. Failure takes two forms: ParseDump returns false for
 * text that is no JSON but throws PinmarqError when the root is not an object, and a file that
 * cannot be read throws as well. Small documents are put together from JSON fragments and compared
 * as lists of Entry. The system code page decides the stored bytes of a name, so the test that
 * compares non-ASCII bytes sets it first.
 */
#include "bytes_matcher.h"
#include "codepage.h"
#include "dump.h"
#include "error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

// One record as the list shows it, with Unicode texts and longitude before latitude. The defaulted
// comparison covers the four fields, so whole vectors can be compared.
struct Entry {
    QString text;
    QString detail;
    qint64 lon;
    qint64 lat;
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Entry;
// without it a failed comparison would print raw bytes.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.text.toStdString() << "|" << e.detail.toStdString() << "|" << e.lon << "|" << e.lat
        << "}";
}

struct Side {
    TReadResult read;
    // Refers into read, so it stays valid when read is assigned a new result, as the LoadDump test
    // does. A copied Side would still refer to the records of the first one.
    TPOIList& records = read.records;

    // The last argument names the source in error messages; the invalid type test looks for it
    // there.
    bool parse(const QByteArray& json) { return ParseDump(json, read, QStringLiteral("test")); }
    int count() const { return records.Count(); }

    // Entries in record order, as the list shows them.
    std::vector<Entry> entries() const {
        // Texts come from Name and Detail, not from the name bytes in the record, because those
        // are in the system code page and can lose characters.
        std::vector<Entry> out;
        for (int i = 0; i < records.Count(); ++i)
            out.push_back({read.Name(i), read.Detail(i), records[i].long_, records[i].lat});
        return out;
    }
};

// The arguments are raw JSON, so a caller writes the quotes of a string itself and can also pass
// null, 42 or {} to test wrong types. A null pointer for removed leaves that member out
// altogether.
QByteArray favourite(const char* removed, const char* name, const char* id, const char* lon,
                     const char* lat) {
    QByteArray e = "{";
    if (removed)
        e += QByteArray("\"removed\":") + removed + ",";
    return e + "\"favorite\":{\"name\":" + name + ",\"id\":" + id + ",\"location\":{\"longitude\":" + lon +
           ",\"latitude\":" + lat + "}}}";
}

QByteArray favourites(std::initializer_list<QByteArray> elements) {
    QByteArray doc = "{\"favorites\":{\"favorites\":[";
    for (const QByteArray& e : elements)
        doc += e + ",";
    // The loop leaves a comma after the last element. With no elements there is none, and chopping
    // would take the opening bracket instead.
    if (elements.size() > 0)
        doc.chop(1);
    return doc + "]}}";
}

Entry E(const char16_t* text, const char16_t* detail, qint64 lon, qint64 lat) {
    return {QString::fromUtf16(text), QString::fromUtf16(detail), lon, lat};
}

} // namespace

// Each row is one favourite element and what the list shows of it (nothing when skipped).
TEST(DumpFavourites, QualifyingRules) {
    // Coordinates must be written as plain integers within int32 and are then divided by 10,
    // dropping the remainder: -15 gives -1 and 19 gives 1. The range is checked before the
    // division, so 2147483648 is skipped although a tenth of it would fit. 45e1 is skipped for its
    // notation, whole number or not. Names and ids may be strings, numbers, flags or null, but not
    // objects or arrays.
    const struct {
        const char* what;
        QByteArray element;
        std::vector<Entry> expected;
    } cases[] = {
        {"accepted",
         favourite("false", "\" Home \"", "\"h1\"", "134049540", "525200080"),
         {E(u"Home", u"h1", 13404954, 52520008)}},
        {"removed true", favourite("true", "\"A\"", "\"a\"", "1", "1"), {}},
        {"removed missing", favourite(nullptr, "\"A\"", "\"a\"", "1", "1"), {}},
        {"removed as a string", favourite("\"false\"", "\"A\"", "\"a\"", "1", "1"), {}},
        {"removed null", favourite("null", "\"A\"", "\"a\"", "1", "1"), {}},
        {"truncation toward zero", favourite("false", "\"A\"", "\"a\"", "-15", "19"), {E(u"A", u"a", -1, 1)}},
        {"int32 limits",
         favourite("false", "\"A\"", "\"a\"", "-2147483648", "2147483647"),
         {E(u"A", u"a", -214748364, 214748364)}},
        {"beyond int32", favourite("false", "\"A\"", "\"a\"", "2147483648", "0"), {}},
        {"fraction", favourite("false", "\"A\"", "\"a\"", "4.5", "0"), {}},
        {"exponent", favourite("false", "\"A\"", "\"a\"", "45e1", "0"), {}},
        {"coordinate string", favourite("false", "\"A\"", "\"a\"", "\"45\"", "0"), {}},
        {"number id", favourite("false", "\"A\"", "42", "0", "0"), {E(u"A", u"42", 0, 0)}},
        {"number text as written",
         favourite("false", "-0.50E+3", "1e2", "0", "0"),
         {E(u"-0.50E+3", u"1e2", 0, 0)}},
        {"null name", favourite("false", "null", "\"x\"", "0", "0"), {E(u"", u"x", 0, 0)}},
        {"flag texts", favourite("false", "true", "false", "0", "0"), {E(u"true", u"false", 0, 0)}},
        {"object name", favourite("false", "{}", "\"x\"", "0", "0"), {}},
        {"array id", favourite("false", "\"A\"", "[]", "0", "0"), {}},
        {"escapes",
         favourite("false", "\"Caf\\u00e9\\t\\\"x\\\"\"", "\"\\/\"", "0", "0"),
         {E(u"Café\t\"x\"", u"/", 0, 0)}},
        {"element not an object", "[1,2]", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Side side;
        ASSERT_TRUE(side.parse(favourites({c.element, favourite("false", "\"next\"", "\"n\"", "10", "20")})));
        std::vector<Entry> expected = c.expected;
        expected.push_back(E(u"next", u"n", 1, 2)); // a skipped element does not stop the reading
        EXPECT_EQ(side.entries(), expected);
    }
}

// The result order is fixed as favourites, nav-favorites-root, nav-homes-root, nav-works-root,
// while the document deliberately has the stores first and works before homes. Within a store the
// members keep document order, so s2 precedes s0.
TEST(DumpStores, FavouritesThenTheThreeStoresInDocumentOrder) {
    Side side;
    // A store entry takes its id from its key. Other rules in play: s1 is removed, s3 fails
    // because 1.0 is not written as an integer, the removed flag inside a favourite is ignored,
    // and the first of two equal keys wins, giving First.
    const QByteArray doc = R"({
      "stores": {
        "nav-works-root": {"w": {"removed": false, "value": {"metadata": {"name": "Work"},
                                 "location": {"pointPosition": {"longitude": 30, "latitude": 40}}}}},
        "nav-homes-root": {" h1 ": {"removed": false, "value": {"metadata": {"name": " Home "},
                                 "location": {"pointPosition": {"longitude": 10, "latitude": 20}}}}},
        "nav-favorites-root": {
          "s2": {"removed": false, "value": {"metadata": {"name": "Second"},
                 "location": {"pointPosition": {"longitude": 1, "latitude": 2}}}},
          "s1": {"removed": true, "value": {"metadata": {"name": "Gone"},
                 "location": {"pointPosition": {"longitude": 1, "latitude": 2}}}},
          "s3": {"removed": false, "value": {"metadata": {"name": "Fraction"},
                 "location": {"pointPosition": {"longitude": 1.0, "latitude": 2}}}},
          "s0": {"removed": false, "value": {"metadata": {"name": "Home"},
                 "location": {"pointPosition": {"longitude": 100, "latitude": 200}}}}
        }
      },
      "favorites": {"favorites": [
        {"removed": false, "favorite": {"name": "Home", "id": "f", "removed": true,
         "location": {"longitude": 100, "latitude": 200}}},
        {"removed": false, "favorite": {"name": "First", "name": "Duplicate", "id": "d",
         "location": {"longitude": 100, "latitude": 200}}}
      ]}
    })";
    ASSERT_TRUE(side.parse(doc));
    // Home at 10, 20 appears twice, as f and as s0: equal places from different sources are not
    // merged. Second has 0, 0 because 1 and 2 divided by 10 truncate to 0.
    const std::vector<Entry> expected{
        E(u"Home", u"f", 10, 20),  E(u"First", u"d", 10, 20), E(u"Second", u"s2", 0, 0),
        E(u"Home", u"s0", 10, 20), E(u"Home", u" h1 ", 1, 2), E(u"Work", u"w", 3, 4),
    };
    EXPECT_EQ(side.entries(), expected);
    EXPECT_TRUE(BytesEqual("h1", side.records[4].id)); // shown as written, kept trimmed
}

TEST(DumpStores, PlacesOfTheWrongKindContributeNothing) {
    // Valid JSON without usable places is a success with no records, unlike the broken documents
    // in the next test. Keys are case-sensitive, so "Favorites" is not found.
    const QByteArray docs[] = {
        R"({"favorites": {"favorites": {"0": {}}}, "stores": {"nav-homes-root": []}})",
        R"({"favorites": [], "stores": 5})",
        R"({"Favorites": {"favorites": [{"removed": false, "favorite": {"name": "A", "id": "a",
            "location": {"longitude": 1, "latitude": 2}}}]}})",
        R"({})",
    };
    for (const QByteArray& doc : docs) {
        SCOPED_TRACE(doc.toStdString());
        Side side;
        EXPECT_TRUE(side.parse(doc));
        EXPECT_EQ(side.count(), 0);
    }
}

TEST(DumpParse, DocumentsThatAreNoJsonEvenAfterTheRepairs) {
    // The document with a zero byte needs its length of 10 spelled out: built from the pointer
    // alone it would end at that byte and be the valid {"a": 1}. The last one lacks a single
    // closing bracket after a million opening ones.
    const QByteArray docs[] = {
        "",
        "   ",
        R"({"favorites": [1,2,]})",
        R"({"a": 01})",
        R"({a: 1})",
        R"({"a": 1} // note)",
        R"({"a": 1} {"b": 2})",
        QByteArray("{\"a\": 1}\0 ", 10),
        "{\"a\": \"\x01\"}",
        "\xFF\xFE{}",
        QByteArray(1000000, '[') + QByteArray(999999, ']'),
    };
    for (const QByteArray& doc : docs) {
        // Cut to 40 bytes so that the document of two million brackets does not flood the failure
        // output.
        SCOPED_TRACE(doc.left(40).toStdString());
        Side side;
        EXPECT_FALSE(side.parse(doc));
        EXPECT_EQ(side.count(), 0);
    }
}

TEST(DumpParse, DeepNestingIsParsedAndReleasedWithoutRecursion) {
    Side side;
    // A million levels would be likely to exhaust the call stack if parsing the tree or freeing it
    // used one call per level.
    const QByteArray deep = QByteArray(1000000, '[') + QByteArray(1000000, ']');
    EXPECT_THROW(side.parse(deep), PinmarqError); // a valid document whose root is no object
    // The deep value sits under a key the reader has no use for, ahead of the favourites, so it
    // must be passed over completely before the one record can be found.
    const QByteArray deepObject = "{\"x\":" + deep + ",\"favorites\":{\"favorites\":[" +
                                  favourite("false", "\"A\"", "\"a\"", "10", "10") + "]}}";
    EXPECT_TRUE(side.parse(deepObject));
    EXPECT_EQ(side.count(), 1);
}

TEST(DumpParse, RootThatIsNoObjectRaisesAnInvalidTypeError) {
    for (const QByteArray& doc : {QByteArray("[]"), QByteArray("\"text\""), QByteArray("[\"\xC3\xA9\"]")}) {
        Side side;
        try {
            side.parse(doc);
            // Reached when parse returns instead of throwing, whatever it returns.
            ADD_FAILURE() << "no error for " << doc.toStdString();
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("test"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("invalid type"))) << e.what();
        }
        EXPECT_EQ(side.count(), 0);
    }
}

TEST(DumpParse, NonAsciiAndByteOrderMarkGoThroughTheRepairPath) {
    SetSystemCodePage(1252);
    const QByteArray utf8 = favourites({favourite("false", "\"Caf\xC3\xA9\"", "\"\xC3\xA9\"", "0", "0")});
    // A leading byte-order mark must make no difference to the result.
    for (const QByteArray& doc : {utf8, QByteArray("\xEF\xBB\xBF" + utf8)}) {
        Side side;
        ASSERT_TRUE(side.parse(doc));
        EXPECT_EQ(side.entries(), std::vector<Entry>{E(u"Café", u"é", 0, 0)});
        // The record holds the name in page 1252, where the accented letter is the single byte E9
        // rather than the two bytes C3 A9 of the input.
        EXPECT_TRUE(BytesEqual(Hex("43 61 66 E9"), side.records[0].name));
    }
    // Invalid UTF-8 inside a string becomes U+FFFD, which code page 1252 cannot hold.
    Side side;
    // The shown name and the stored bytes part here: Name still gives U+FFFD, while the record
    // holds a question mark in its place.
    ASSERT_TRUE(side.parse(favourites({favourite("false", "\"A\xFF\"", "\"\"", "0", "0")})));
    EXPECT_EQ(side.read.Name(0), QString::fromUtf16(u"A\uFFFD"));
    EXPECT_TRUE(BytesEqual("A?", side.records[0].name));
}

TEST(DumpRepair, TheSixRepairs) {
    // Pairs of input and repaired text, including near misses that must stay unchanged. The stray
    // comma goes only when exactly one space follows it, in any case of the key, which comes out
    // in its standard spelling. An unquoted class name is matched case-sensitively up to the next
    // comma, loses its @ part and gets quotes; a line break before that comma prevents the match.
    // Bare itinerary keys get quotes, and a key that has them already is left alone.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"{, \"itineraries\":", u"{\"itineraries\":"},
        {u"{, \"ITINERARIES\":", u"{\"itineraries\":"},
        {u"{,  \"itineraries\":", u"{,  \"itineraries\":"},
        {u"\"a\": org.jboss.resteasy.specimpl.BuiltResponse@1a2b3c, \"b\"",
         u"\"a\": \"org.jboss.resteasy.specimpl.BuiltResponse\", \"b\""},
        {u"\"a\":\norg.jboss.resteasy.specimpl.BuiltResponse@1, "
         u"\"b\":\torg.jboss.resteasy.specimpl.BuiltResponse@2,",
         u"\"a\": \"org.jboss.resteasy.specimpl.BuiltResponse\", \"b\": "
         u"\"org.jboss.resteasy.specimpl.BuiltResponse\","},
        {u"x ORG.jboss.resteasy.specimpl.BuiltResponse@1,",
         u"x ORG.jboss.resteasy.specimpl.BuiltResponse@1,"},
        {u"x org.jboss.resteasy.specimpl.BuiltResponse@1\n, y",
         u"x org.jboss.resteasy.specimpl.BuiltResponse@1\n, y"},
        {u"x org.jboss.resteasy.specimpl.BuiltResponse@1\r, y",
         u"x org.jboss.resteasy.specimpl.BuiltResponse@1\r, y"},
        {u"\"c\": com.tomtom.gor.services.Foo@é1, \"d\"",
         u"\"c\": \"com.tomtom.gor.services.jaxrs.v1.domain.ActiveItineraryDTO\", \"d\""},
        {u"{itineraries: [], ItineRaries: 1}", u"{\"itineraries\": [], \"itineraries\": 1}"},
        {u"{activeItinerary: 1, ACTIVEITINERARYHISTORY: 2}",
         u"{\"activeItinerary\": 1, \"activeItineraryHistory\": 2}"},
        {u"\"itineraries\": 1", u"\"itineraries\": 1"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_TRUE(BytesEqual(QString::fromUtf16(c.out).toUtf8(), RepairDumpText(in.toUtf8())));
    }
    // Bytes that are no UTF-8 (a lone continuation byte, an encoded surrogate, an overlong form)
    // become U+FFFD; a byte-order mark stays.
    EXPECT_TRUE(BytesEqual("\xEF\xBB\xBF\xEF\xBF\xBD x \xC3\xA9",
                           RepairDumpText(QByteArray("\xEF\xBB\xBF\x80 x \xC3\xA9"))));
    // In order: an encoded surrogate, an overlong slash, a code point above U+10FFFF and a
    // sequence cut short. The check is that the original bytes do not survive, not how many U+FFFD
    // replace them.
    const QByteArray invalid[] = {"\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xE2\x82"};
    for (const QByteArray& bytes : invalid)
        EXPECT_FALSE(RepairDumpText(bytes).contains(bytes)) << bytes.toHex().toStdString();
}

TEST(DumpParse, RepairedDumpIsRead) {
    // Several repairs are needed in one document before it parses. mid(1) drops the opening brace
    // of the favourites document, so that its members continue the object begun with trips.
    const QByteArray doc = "{\"trips\": {, \"itineraries\": [], activeItinerary: null,"
                           " \"r\": org.jboss.resteasy.specimpl.BuiltResponse@5f2e,"
                           " activeItineraryHistory: []},\n" +
                           favourites({favourite("false", "\"A\"", "\"a\"", "10", "20")}).mid(1);
    Side side;
    ASSERT_TRUE(side.parse(doc));
    EXPECT_EQ(side.entries(), std::vector<Entry>{E(u"A", u"a", 1, 2)});
}

TEST(DumpContent, FilesAndTheirErrors) {
    TempDir dir;
    const QString plain = dir.write(QStringLiteral("d.txt"), "{}");
    EXPECT_TRUE(BytesEqual("{}", ReadDumpContent(plain)));
    const QString dataDir = QStringLiteral(PINMARQ_TEST_DATA_DIR);
    const QByteArray small = ReadDumpContent(dataDir + QStringLiteral("/small-download.gz"));
    EXPECT_TRUE(small.startsWith("{\"favorites\": {\"favorites\": [{\"removed\": false"))
        << small.toStdString();
    EXPECT_TRUE(small.endsWith("]}}"));
    // A file cut short yields what it held, without error.
    const QByteArray cut = ReadDumpContent(dataDir + QStringLiteral("/cut-short-download.gz"));
    // The data that could be unpacked before the cut is returned, so a known name is found but the
    // closing brackets are not.
    EXPECT_GT(cut.size(), 50000);
    EXPECT_TRUE(cut.contains("\"name\": \"P500\""));
    EXPECT_FALSE(cut.endsWith("]}}"));

    // The suffix alone selects unpacking, in either case: plain.GZ holds ordinary text and is
    // therefore reported as damaged. The limit is in bytes, so the 8 bytes of big.txt fail against
    // 7.
    const struct {
        QString file;
        qint64 limit;
        const char16_t* cause;
    } errors[] = {
        {dir.path(QStringLiteral("missing.txt")), kMaxDumpContent, u"No such file"},
        {dir.path(QString()), kMaxDumpContent, u"folder"},
        {dir.write(QStringLiteral("plain.GZ"), "{\"a\": 1}"), kMaxDumpContent, u"damaged"},
        {dir.write(QStringLiteral("big.txt"), "{\"a\": 1}"), 7, u"longer than 7 bytes"},
        {dataDir + QStringLiteral("/small-download.gz"), 100, u"longer than 100 bytes"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.file.toStdString());
        try {
            ReadDumpContent(e.file, e.limit);
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& error) {
            // The message must name both the file and the cause.
            EXPECT_TRUE(error.text().contains(e.file)) << error.what();
            EXPECT_TRUE(error.text().contains(QString::fromUtf16(e.cause))) << error.what();
        }
    }
    // The limit is inclusive: content of exactly that many unpacked bytes is still returned whole.
    EXPECT_EQ(ReadDumpContent(dataDir + QStringLiteral("/small-download.gz"), small.size()), small);
}

TEST(LoadDump, ReadsTheExampleDownload) {
    Side side;
    side.read = LoadDump(QStringLiteral(PINMARQ_EXAMPLES_DIR "/mydrive-account.gz"));
    EXPECT_TRUE(side.read.loaded);
    const auto entries = side.entries();
    // Stops the test on a wrong count, since the lines below index up to entry 6.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0], E(u"Bäckerei Morgenrot", u"fav-0001", 1340495, 5252000));
    // Page 1252 has no code for some of these Polish letters, so this holds only if the shown name
    // keeps its Unicode text.
    EXPECT_EQ(entries[2], E(u"Łódź Fabryczna", u"fav-0004", 1946685, 5176985));
    EXPECT_EQ(entries[4].text, QStringLiteral("Zahnarzt Dr. Sommer"));
    EXPECT_EQ(entries[6], E(u"Office", u"work-19ac", 489516, 5237021));

    TempDir dir;
    // An empty file can be read but holds no JSON, so it comes back with loaded false; a missing
    // file throws instead.
    EXPECT_FALSE(LoadDump(dir.write(QStringLiteral("e.txt"), QByteArray())).loaded);
    EXPECT_THROW(LoadDump(dir.path(QStringLiteral("nothing.gz"))), PinmarqError);
}

// Large GPX documents are parsed a run of root children at a time; the result must be that of
// parsing the whole document, whatever the document holds.
#include "error.h"
#include "gpxreader.h"
#include "poi_rows.h"
#include "xmlruns.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int waypoints = 3000; // some 150 kB, many runs

// A document of `waypoints` waypoints; `extra(i)` is put before the i-th one.
QByteArray document(const QByteArray& header, const std::function<QByteArray(int)>& extra = {},
                    const QByteArray& end = "</gpx>\n") {
    // The header directly follows the root's start tag and its line feed, so an author given there
    // comes before the first waypoint.
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\">\n" + header;
    for (int i = 0; i < waypoints; ++i) {
        // An empty std::function tests false; calling it would throw std::bad_function_call.
        if (extra)
            doc += extra(i);
        // The index serves as latitude, far beyond 90 degrees, to make each row distinct: waypoint
        // 2999 gives 299900000 and longitude -150000. Each waypoint takes four lines.
        doc += "  <wpt lat=\"" + QByteArray::number(i) + "\" lon=\"-1.5\">\n    <name>P" +
               QByteArray::number(i) + "</name>\n    <cmt>c" + QByteArray::number(i) + "</cmt>\n  </wpt>\n";
    }
    return doc + end;
}

// A track of 5000 points, some 300 kB, with a comment that the parser must read; an end tag that
// does not match in point `bad`.
QByteArray longTrack(int bad) {
    QByteArray track = "<trk><!-- a track --><trkseg>\n";
    // A value of -1 for `bad` matches no index and gives a well-formed track. Otherwise the
    // mismatched element follows the point of that index, so a small index puts the error near the
    // start of the track and a large one near its end.
    for (int i = 0; i < 5000; ++i)
        track += "<trkpt lat=\"1\" lon=\"2\"><ele>3</ele><time>2024-05-01T10:00:00Z</time></trkpt>\n" +
                 QByteArray(i == bad ? "<ele>4</el>" : "");
    return track + "</trkseg></trk>\n";
}

// Holds rows or an error, so that two ways of parsing can be compared whether they succeed or
// fail.
struct Outcome {
    std::vector<PoiRow> rows;
    QString error; // the line of the error, when there is one
};

Outcome read(const QByteArray& doc, TGPXParsing parsing = TGPXParsing::PlainFirst) {
    try {
        return {Rows(ReadGPX(doc, u"big.gpx"_s, parsing)), {}};
    } catch (const PinmarqError& e) {
        // Keeps what follows the first " at ", which begins with the line number, so the error's
        // place and cause are compared and not the file name. A message without " at " would give
        // an empty text, which the tests for malformed documents report as a failure.
        return {{}, e.text().section(u" at "_s, 1)};
    }
}

} // namespace

// Parses each document twice, in runs and whole, and takes the whole parse as the reference for
// both rows and error. That comparison also covers waypoints ahead of a late author: they may
// already have been read when the author turns up, yet their identifiers depend on it.
TEST(GPXRuns, SameAsTheWholeDocument) {
    const QByteArray own = "  <author>Pinmarq</author>\n";
    // Several cases edit the finished document with replace(): "name>" matches both the start and
    // end tags, so the capitals stay paired. The document type before the root holds "<gpx>" and
    // "]>" inside an entity value and a comment, where a plain search for the root or for the end
    // of the declaration would stop too early.
    const struct {
        const char* what;
        QByteArray doc;
        int rows;     // -1: an error
        bool details; // identifiers taken from "cmt"
    } cases[] = {
        {"own file", document(own), waypoints, true},
        {"file of another program", document("  <author>GPSBabel</author>\n"), waypoints, false},
        {"own author after many waypoints",
         document({},
                  [](int i) { return i == 2000 ? QByteArray("<author>Pinmarq</author>") : QByteArray(); }),
         waypoints, true},
        {"other author after many waypoints",
         document({}, [](int i) { return i == 2000 ? QByteArray("<author>x</author>") : QByteArray(); }),
         waypoints, false},
        {"comment full of end tags",
         document(own,
                  [](int i) {
                      // These 70,000 bytes of end tags are comment text, so a cut placed after one
                      // of them would split the comment.
                      return i == 100 ? "<!--" + QByteArray("</wpt>\n").repeated(10000) + "-->"
                                      : QByteArray();
                  }),
         waypoints, true},
        {"CDATA full of end tags",
         document(own,
                  [](int i) {
                      // The same trap in a CDATA section, where the end tags are character data of
                      // the root.
                      return i == 100 ? "<![CDATA[" + QByteArray("</wpt>\n").repeated(10000) + "]]>"
                                      : QByteArray();
                  }),
         waypoints, true},
        {"waypoints inside a route are not read",
         document(own,
                  [](int i) {
                      // Here the end tags are real but belong to waypoints nested in the route. A
                      // cut after one would leave the route open, and counting them would give
                      // 5000 rows in place of 3000.
                      return i == 10 ? "<rte>" +
                                           QByteArray("<wpt lat=\"1\" lon=\"1\"><name>R</name></wpt>\n")
                                               .repeated(2000) +
                                           "</rte>"
                                     : QByteArray();
                  }),
         waypoints, true},
        {"malformed child late in the file",
         document(own, [](int i) { return i == 2500 ? QByteArray("<trk><bad></trk>\n") : QByteArray(); }), -1,
         false},
        {"malformed child early in the file",
         document(own, [](int i) { return i == 3 ? QByteArray("<trk><bad></trk>\n") : QByteArray(); }), -1, false},
        {"document type inside the root",
         document(own, [](int i) { return i == 2000 ? QByteArray("<!DOCTYPE gpx>") : QByteArray(); }), -1,
         false},
        {"unclosed element at the end", document(own, [](int i) { return i == waypoints - 1 ? QByteArray("<extensions>") : QByteArray(); }), -1, false},
        {"unclosed root", document(own, {}, ""), -1, false},
        {"end tag of another name", document(own, {}, "</gpx2>"), -1, false},
        // The parser takes these, and so must reading in runs.
        {"text after the root", document(own, {}, "</gpx>trailing"), waypoints, true},
        {"element after the root", document(own, {}, "</gpx><more/>"), waypoints, true},
        {"comment after the root", document(own, {}, "</gpx>\n<!-- end -->\n"), waypoints, true},
        {"blanks in the end tag", document(own, {}, "</gpx \n>"), waypoints, true},
        {"zero byte in the text",
         document(own, [](int i) { return i == 2000 ? QByteArray("x\0y", 3) : QByteArray(); }), -1, false},
        {"CR LF line ends", document(own).replace("\n", "\r\n"), waypoints, true},
        {"names in capitals", document(own).replace("wpt", "WPT").replace("name>", "NAME>"), waypoints, true},
        {"long track after the waypoints", document(own, {}, longTrack(-1) + "</gpx>\n"), waypoints, true},
        {"long track with an error early in it", document(own, {}, longTrack(3) + "</gpx>\n"), -1, false},
        {"long track with an error late in it", document(own, {}, longTrack(4990) + "</gpx>\n"), -1, false},
        {"document type and instructions before the root",
         document(own).replace("?>\n<gpx", "?>\n<!DOCTYPE gpx [ <!ENTITY e \"<gpx>]>\"> <!-- ]> --> ]>\n<?pi x?><gpx"),
         waypoints, true},
        {"document type after the root's start tag",
         document(own).replace("?>\n<gpx version=\"1.0\">", "?>\n<gpx version=\"1.0\"><!DOCTYPE gpx>"), -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome runs = read(c.doc);
        const Outcome whole = read(c.doc, TGPXParsing::WholeDocument);
        EXPECT_EQ(runs.rows, whole.rows);
        EXPECT_EQ(runs.error, whole.error);
        // For a malformed document it is enough that both errors are equal and not empty; there is
        // no last row to look at.
        if (c.rows < 0) {
            EXPECT_FALSE(runs.error.isEmpty());
            continue;
        }
        // Must end the test on a wrong count, since back() on an empty vector is undefined.
        ASSERT_EQ(runs.rows.size(), size_t(c.rows)) << runs.error.toStdString();
        // The last waypoint shows that reading went on to the end and that names, identifiers and
        // coordinates still belong together there: P2999, c2999, -150000 and 299900000. The cast
        // keeps the product in 64 bits.
        EXPECT_EQ(runs.rows.back(),
                  (PoiRow{u"P%1"_s.arg(waypoints - 1), c.details ? u"c%1"_s.arg(waypoints - 1) : QString(),
                          -150000, qint64(waypoints - 1) * 100000}));
    }
}

TEST(GPXRuns, ErrorLineIsThatOfTheDocument) {
    const QByteArray doc =
        document({}, [](int i) { return i == 2500 ? QByteArray("<trk><bad></trk>\n") : QByteArray(); });
    const int line = int(doc.left(doc.indexOf("</trk>")).count('\n')) + 1;
    // The comma closes the number, so that a longer number starting with the same digits does not
    // pass.
    EXPECT_TRUE(read(doc).error.startsWith(u"line %1,"_s.arg(line))) << read(doc).error.toStdString();
}

// Checks the cutting by itself, with runs of about 16 kB: they must follow each other without gap
// or overlap, end where a waypoint ends or at the root's end tag, and together give the root's
// content byte for byte.
TEST(XmlRuns, CutsTheRootContentIntoRuns) {
    const QByteArray doc = document("<author>Pinmarq</author>");
    QByteArray joined;
    int runs = 0;
    // Stays negative until the first run has been seen, as that one has no predecessor to join on
    // to.
    qsizetype last = -1;
    ASSERT_TRUE(ForEachRootContentRun(doc, 1 << 14, "</wpt>", [&](qsizetype begin, qsizetype end) {
        EXPECT_TRUE(last < 0 || begin == last);
        last = end;
        joined += doc.sliced(begin, end - begin);
        ++runs;
        EXPECT_TRUE(end == doc.lastIndexOf("</gpx>") || doc.sliced(0, end).endsWith("</wpt>"));
    }));
    EXPECT_GT(runs, 5);
    // The 19 bytes are the root's start tag and the 7 chopped ones its end tag with the line feed.
    EXPECT_EQ(joined, doc.sliced(doc.indexOf("<gpx version=\"1.0\">") + 19).chopped(7));
}

// A false result means that the document is not cut up here, not that it is malformed: text after
// the root is refused, yet ReadGPX accepts it in the tests above.
TEST(XmlRuns, LeavesToTheParserWhatItDoesNotFollow) {
    // The zero byte case passes its length of 18, because a QByteArray made from the bare literal
    // would end at the zero.
    const struct {
        const char* what;
        QByteArray doc;
    } cases[] = {
        {"unclosed document type", "<!DOCTYPE gpx [ <gpx><wpt/></gpx>"},
        {"a root inside the document type", "<!DOCTYPE gpx [ <!-- \"--> \" <gpx><wpt/></gpx>"},
        {"instruction the parser rejects", "<?xml version=\"1.0\"?><?1x?><gpx><wpt/></gpx>"},
        {"text before the root", "x<gpx><wpt/></gpx>"},
        {"empty root", "<gpx/>"},
        {"no root", "<?xml version=\"1.0\"?>"},
        {"root start tag that does not parse", "<gpx a><wpt/></gpx>"},
        {"unclosed root", "<gpx><wpt/>"},
        {"zero byte", QByteArray("<gpx><wpt/>\0</gpx>", 18)},
        {"text after the root", "<gpx><wpt/></gpx>x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ForEachRootContentRun(c.doc, 4, "</wpt>", [](qsizetype, qsizetype) {}));
    }
    // Prologs that are followed: a byte-order mark, a ">" inside an attribute value, instructions,
    // and a document type whose entity and comment contain "<gpx>" and "]>". None of these
    // documents holds the end tag "</wpt>", so success does not depend on finding a place to cut.
    for (const char* doc : {"\xEF\xBB\xBF<!-- c --> <gpx a='>'> <wpt/> </gpx>\n",
                            "<?xml version=\"1.0\"?><?style x?><!DOCTYPE gpx><gpx><wpt/></gpx>",
                            "<!DOCTYPE gpx [<!ENTITY a '<gpx>'><!-- ]> --> ]><gpx><wpt/></gpx>"}) {
        SCOPED_TRACE(doc);
        EXPECT_TRUE(ForEachRootContentRun(doc, 4, "</wpt>", [](qsizetype, qsizetype) {}));
    }
}

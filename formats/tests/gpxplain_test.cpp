// Plain waypoints are read without the XML parser; whatever that way reads must come out exactly as
// the parser gives it, and whatever it does not follow is left to the parser, errors included.
#include "error.h"
#include "gpxplain.h"
#include "gpxreader.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

using Waypoint = std::tuple<QByteArray, QByteArray, qint64, qint64>; // name, cmt, long, lat

// What reading a document comes to. The defaulted comparison covers the waypoints in their order
// and the error text, so two ways of reading agree only if both are the same.
struct Outcome {
    std::vector<Waypoint> waypoints;
    QString error;
    bool operator==(const Outcome&) const = default;
};

// Reads a whole document in the given way and turns a PinmarqError into part of the result, so
// that failures can be compared like successes. Other exceptions are not caught here and fail the
// test.
Outcome read(const QByteArray& doc, TGPXParsing parsing) {
    Outcome o;
    try {
        ForEachGPXWaypoint(
            doc,
            [&](const TGPXWaypoint& w) {
                // The outcome keeps its own bytes of name and comment, because it is compared
                // after the reading has ended.
                o.waypoints.emplace_back(w.name.toByteArray(), w.cmt.toByteArray(), w.long_, w.lat);
            },
            [&] { o.waypoints.clear(); }, u"plain.gpx"_s, parsing);
    } catch (const PinmarqError& e) {
        // Waypoints delivered before an error are dropped. The two ways may get a different
        // distance before they fail, and only the error should then be compared.
        o.waypoints.clear();
        o.error = e.text();
    }
    return o;
}

// GoogleTest finds this function by argument lookup when a comparison fails, so it has to stay in
// the namespace of Outcome. A waypoint is printed as name, comment, longitude and latitude, for
// example [p|q|4|3].
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.error.toStdString();
    for (const auto& [name, cmt, long_, lat] : o.waypoints)
        *os << " [" << name.toStdString() << "|" << cmt.toStdString() << "|" << long_ << "|" << lat << "]";
}

// Read says only that the step was something other than TStep::Other; it does not tell a waypoint
// from an element that was passed over, such as a track.
enum Step { Read, Left }; // read (or passed over) by the plain way, or left to the parser

// Fragments for both tests, many of them pairs that differ in one detail. An unknown entity is
// passed over in desc but leaves the element to the parser when it stands in name. A carriage
// return is accepted between elements but not inside a name or comment. A comment is accepted
// inside extensions but not directly in wpt. Tags may be in capitals, yet the closing tag must be
// spelled like the opening one. A new case is also placed in the documents of SameAsTheParser, so
// it need not be well-formed.
const struct {
    const char* wpt;
    Step step;
} cases[] = {
    {R"(<wpt lat="1.5" lon="2.5"><name>A</name><cmt>c</cmt></wpt>)", Read},
    {"<WPT LAT='1' LON='-2'>\n <NAME>a &amp; b &lt;&gt;&quot;&apos;</NAME>\n <Cmt>x&amp;</Cmt></WPT>", Read},
    {R"(<wpt lat="1" lon="2"/>)", Read},
    {R"(<wpt lat="1" lon="2"><name/><name>B</name><cmt></cmt></wpt>)", Read},
    {"<wpt lat=\"1\" lon=\"2\"><name> \n\t </name><cmt>  c </cmt></wpt>", Read},
    {R"(<wpt  lat = "1" lon= '2' ><name>  x  </name></wpt>)", Read},
    {R"(<wpt lat="1" lat="3" lon="2" lon="4"><name>first</name></wpt>)", Read},
    {R"(<wpt lon="2"><ele>7</ele><link href="h"/><desc>&unknown;</desc><name>n</name></wpt>)", Read},
    {R"(<wpt lat="1" lon="2" xml:lang="de"><sym>Pin</sym><name>Grüße ünd €</name></wpt>)", Read},
    {"<wpt lat=\"1\" lon=\"2\"><name>a\r\nb</name></wpt>", Left},
    {R"(<wpt lat="1" lon="2"><name>&#65;&#x42;</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>&foo; &amp</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>a & b</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>a<b>x</b></name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>x</name><extensions><a:b c="d"><e>&#1;</e><f/></a:b></extensions></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><link href="u"><text>t</text></link><name>x</name></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><extensions><a><!-- c <b> --></a><![CDATA[</extensions>]]></extensions><name>x</name></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><extensions><a><!-- c </a></extensions><name>x</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><extensions><![CDATA[ x ]></extensions><name>x</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><extensions><!- c --></extensions></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><extensions><?pi x?></extensions></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><extensions><a></b></extensions><name>x</name></wpt>)", Left},
    {R"(<trk><name>t</name><trkseg><trkpt lat="1" lon="2"><ele>3</ele></trkpt><trkpt lat="1" lon="2"/></trkseg></trk>)", Read},
    {R"(<trk><trkseg><trkpt lat="1" lon="2"><ele>3</ele></trkpt></trkseg></TRK>)", Left},
    {R"(<trk><trkseg><![CDATA[x]]><!----></trkseg></trk>)", Read},
    {R"(<trk><!-- a -- b --><trkseg/></trk>)", Read},
    {R"(<rte><rtept lat="1" lon="2"><name>in a route</name></rtept></rte>)", Read},
    {R"(<author>Pinmarq</author>)", Read},
    {R"(<AUTHOR> Pinmarq &amp; co </AUTHOR>)", Read},
    {R"(<author/>)", Read},
    {R"(<author>Pin<!-- x -->marq</author>)", Left},
    {R"(<author>Pin<b/>marq</author>)", Left},
    {R"(<wpt lat="1" lon="2"><!-- note --><name>x</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name><![CDATA[<x>]]></name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>x</name></wpt >)", Left},
    {R"(<wpt lat="1" lon="2"><name>x</name ></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>x</nam></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>x</name></WPT>)", Left},
    {R"(<wpt lat="1"lon="2"><name>x</name></wpt>)", Left},
    {"<wpt lat=\"1\t\" lon=\"2\"><name>x</name></wpt>", Left},
    {R"(<wpt lat="&#49;" lon="2"><name>x</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><nämé>x</nämé><name>y</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2">text<name>x</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2" / >)", Left},
    {R"(<wpt lat="1" lon="2"><name>x</name>)", Left},
    {R"(<wpt lat="1 lon="2"><name>x</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><?pi x?><name>x</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><1a>x</1a></wpt>)", Left},
    {R"(<wptx lat="1" lon="2"><name>x</name></wptx>)", Read},
    {R"(<!-- c --><wpt lat="1" lon="2"/>)", Left},
    // The layout written exactly as most files write it, and near misses of it.
    {"<wpt lat=\"1.5\" lon=\"-2\">\r\n    <name>Caf\xC3\xA9 a>b ]]></name>\r\n"
     "    <cmt>id-1</cmt>\r\n  </wpt>",
     Read},
    {R"(<wpt lat="1" lon="2"><name></name><cmt> </cmt></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><cmt>c</cmt><name>n</name></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><name>n</name><cmt>a</cmt><cmt>b</cmt></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><name>n</name><name>m</name></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><name>n</name><sym>s</sym></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"></wpt>)", Read},
    {R"(<wpt lat="1>" lon="2"><name>n</name></wpt>)", Read},
    {R"(<wpt lat="1" lon="2" ><name>n</name></wpt>)", Read},
    {R"(<wpt lat="1'" lon="2"><name>n</name></wpt>)", Left},
    {R"(<wpt lat="1" lon="2"><name>a &lt; b</name><cmt>c</cmt></wpt>)", Read},
    {R"(<wpt lat="1" lon="2"><name>n</name><cmt>a&#13;</cmt></wpt>)", Left},
    {"<wpt lat=\"1\" lon=\"2\"><name>n</name><cmt>a\rb</cmt></wpt>", Left},
};

} // namespace

// Tries a single call of Read on each fragment. It must either take the whole element or leave the
// position where it was, since the parser can take over properly only from a place where nothing
// has been half read.
TEST(GPXPlain, ReadsThePlainLayoutAndLeavesTheRest) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wpt);
        // With white space in front, the check for position 0 also shows that a refused element
        // does not cost the blanks before it.
        const QByteArray text = "\n  "_ba + c.wpt + "\n";
        // A new reader for each case, so that nothing remembered from an earlier fragment can
        // affect this one.
        TPlainWaypoints plain;
        TGPXWaypoint w{};
        QByteArrayView author;
        qsizetype pos = 0;
        const auto step = plain.Read(text, pos, text.size(), true, w, author);
        EXPECT_EQ(step != TPlainWaypoints::TStep::Other, c.step == Read);
        if (step != TPlainWaypoints::TStep::Other)
            EXPECT_EQ(text.sliced(pos).trimmed(), "") << "reads the whole element";
        else
            EXPECT_EQ(pos, 0) << "moves on only past what it read";
    }
}

// Compares complete documents instead of single steps, so it also covers the change from the plain
// way to the parser in mid-file. The expected result is not written down; the parser alone
// supplies it.
TEST(GPXPlain, SameAsTheParser) {
    // Each case among plain waypoints, before and after, in files of ours and of others, with the
    // author before or after the waypoints.
    for (const auto& c : cases) {
        // Three authors and two positions give six documents for each case. With the empty author
        // the two positions produce the same document.
        for (const char* author : {"<author>Pinmarq</author>", "<author>x</author>", ""}) {
            for (bool authorFirst : {true, false}) {
                SCOPED_TRACE(std::string(c.wpt) + " " + author + (authorFirst ? " first" : " last"));
                // A waypoint that the plain way reads, so that a case marked Left comes after
                // something already delivered.
                const QByteArray plain = "<wpt lat=\"3\" lon=\"4\"><name>p</name><cmt>q</cmt></wpt>\n";
                QByteArray doc = "<?xml version=\"1.0\"?>\n<gpx version=\"1.0\">\n";
                if (authorFirst)
                    doc += author;
                // The case appears twice: first followed by a line break, then directly by the
                // next waypoint. The second copy shows that reading stops exactly at the end of
                // the element, without needing white space there.
                doc += plain + QByteArray(c.wpt) + "\n" + plain + QByteArray(c.wpt) + plain;
                if (!authorFirst)
                    doc += author;
                doc += "</gpx>\n";
                // For fragments that are not well-formed, both sides hold an error and no
                // waypoints, so this line compares the messages.
                EXPECT_EQ(read(doc, TGPXParsing::PlainFirst), read(doc, TGPXParsing::ParserOnly));
            }
        }
    }
}

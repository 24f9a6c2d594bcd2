/*
 * Makes the benchmark inputs: a JSON download, its gzip form and a list of place names. Everything
 * is computed from the running index, with no random source, so repeated runs measure the same
 * data.
 */
#include "bench_data.h"

#include <stdexcept>
#include <zlib.h>

QByteArray SyntheticDownload(int count, bool nonAscii) {
    QByteArray doc;
    doc.reserve(qsizetype(count) * 260);
    doc += "{\"favorites\": {\"favorites\": [\n";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            doc += ",\n";
        // One entry in 50 is marked removed, at i = 7, 57, 107 and so on. Of 50000 entries 1000
        // are removed and 49000 stay; with the home entry added below, that makes the 49001
        // records the dump benchmark expects. Changing this pattern means changing that number. At
        // that count the longitude climbs from -179000000 to 178542849.
        doc += "  {\"removed\": " + QByteArray(i % 50 == 7 ? "true" : "false") +
               ", \"favorite\": {\"id\": \"3f2a9c1e-" + QByteArray::number(100000 + i) + "\", \"name\": \"" +
               (nonAscii ? QByteArray("Caf\xC3\xA9 M\xC3\xBCller ") : QByteArray("Cafe Mueller ")) +
               QByteArray::number(i) +
               "\", \"location\": {\"longitude\": " + QByteArray::number(-179000000 + i * 7151) +
               ", \"latitude\": " + QByteArray::number(-89000000 + i * 3559) +
               "}, \"category\": \"FAVORITE\", \"created\": 1609459200000}}";
    }
    doc +=
        "\n]},\n\"stores\": {\"nav-homes-root\": {\"home\": {\"removed\": false, \"value\": {\"metadata\": "
        "{\"name\": \"Home\"}, \"location\": {\"pointPosition\": {\"longitude\": 13404954, \"latitude\": "
        "52520008}}}}}}}\n";
    return doc;
}

QByteArray Gzip(const QByteArray& data) {
    z_stream z{};
    // Window bits 31 are 15 for the largest window plus 16, which makes zlib write a gzip header
    // and trailer instead of its own.
    if (deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // The buffer has the size deflateBound gives, so a single call must finish the stream; any
    // other result is an error.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

std::vector<QString> SyntheticNames(int count) {
    static const char16_t* const words[] = {u"Bäckerei", u"Tankstelle", u"Café",   u"Hôtel",   u"Parkplatz",
                                            u"Straße",   u"Museum",     u"Église", u"Bahnhof", u"Garçon"};
    std::vector<QString> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name;
        const int n = 1 + i % 4;
        for (int w = 0; w < n; ++w) {
            const char16_t* word = words[(i * 7 + w * 3) % 10];
            // Two names in three lose their accented words: where Latin-1 and UTF-8 bytes differ,
            // the word is not ASCII and becomes "Station". So i = 1 gives "Station Station 1",
            // while i = 3 keeps "Tankstelle Parkplatz Église Bäckerei 3".
            if (i % 3 != 0 &&
                QStringView(word).toString().toLatin1() != QStringView(word).toString().toUtf8())
                word = u"Station";
            name += QString::fromUtf16(word) + u' ';
        }
        name += QString::number(i);
        names.push_back(name);
    }
    return names;
}

/*
 * Finds the first difference between two byte arrays and prints both sides around it, and turns
 * hex text into bytes.
 */
#include "bytes_matcher.h"

#include <QString>

namespace {

// Where `at` equals the size, as for the shorter of two arrays, no byte gets brackets.
std::string dumpAround(const QByteArray& bytes, qsizetype at) {
    const qsizetype from = std::max<qsizetype>(0, at - 8);
    const qsizetype to = std::min<qsizetype>(bytes.size(), at + 8);
    std::string out;
    char buf[8];
    for (qsizetype i = from; i < to; ++i) {
        std::snprintf(buf, sizeof buf, i == at ? "[%02X]" : " %02X ", static_cast<unsigned char>(bytes[i]));
        out += buf;
    }
    return out;
}

} // namespace

::testing::AssertionResult BytesEqual(const QByteArray& expected, const QByteArray& actual) {
    const qsizetype common = std::min(expected.size(), actual.size());
    qsizetype at = 0;
    while (at < common && expected[at] == actual[at])
        ++at;
    // A mere prefix fails too: 3 bytes against 5 that start alike differ at offset 3.
    if (at == common && expected.size() == actual.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "bytes differ at offset " << at << " (expected " << expected.size() << " bytes, got "
           << actual.size() << ")\n  expected:" << dumpAround(expected, at)
           << "\n  actual:  " << dumpAround(actual, at);
}

QByteArray Hex(const char* text) {
    QByteArray digits(text);
    // Spaces do not delimit bytes: "1 2" becomes "12", the one byte 0x12.
    digits.replace(' ', QByteArray());
    digits.replace('\n', QByteArray());
    return QByteArray::fromHex(digits);
}

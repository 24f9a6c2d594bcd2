#include "codepage.h"
#include "recordkey.h"
#include "searchkey.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

const int pages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 932, 936, 949, 950, kUtf8CodePage};

QByteArray keyOf(const TRecordKeyMaker& maker, QByteArrayView bytes) {
    QByteArray key("prefix"); // appends, never replaces
    maker.Append(key, bytes);
    return key.mid(6);
}

} // namespace

// The key made from the bytes is the key of the text they read as, for every byte and for strings
// mixing ASCII, letters and bytes that begin characters of two bytes; every page reads ASCII as
// ASCII, so plain ASCII keys outlast a change of page.
TEST(RecordKey, EqualsTheKeyOfTheTextTheBytesReadAs) {
    QRandomGenerator random(17);
    std::vector<QByteArray> strings = {QByteArray(), QByteArrayLiteral("Caf\xe9 STRA\xdf" "E"),
                                       QByteArrayLiteral("\xc1\xe8\xe7\xed\xe1"), QByteArrayLiteral("\xe6\x9d\xb1\x41")};
    for (int b = 0; b < 256; ++b)
        strings.push_back(QByteArray(1, char(b)));
    for (int i = 0; i < 300; ++i) {
        QByteArray s;
        for (int n = random.bounded(12); n > 0; --n)
            s += char(random.bounded(2) ? random.bounded(0x20, 0x7f) : random.bounded(0x80, 0x100));
        strings.push_back(s);
    }
    for (const int page : pages) {
        SCOPED_TRACE(page);
        const TRecordKeyMaker maker(page);
        EXPECT_EQ(maker.CodePage(), page);
        EXPECT_TRUE(maker.KeepsAscii());
        for (const QByteArray& s : strings)
            ASSERT_EQ(keyOf(maker, s), SearchKey(From8Bit(s, page))) << s.toHex().toStdString();
    }
}

TEST(RecordKey, IsAscii) {
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAscii("Station 12\x7f"));
    EXPECT_FALSE(IsAscii("Caf\xe9"));
    EXPECT_FALSE(IsAscii("\x80"));
}

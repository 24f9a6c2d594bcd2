#include "codepage.h"

#include <gtest/gtest.h>
#include <thread>

// A page set for one thread is that thread's alone: the system's page and the other threads'
// conversions stay as they were, and setting none gives the thread the system's page again.
TEST(ThreadCodePage, IsTheThreadsAlone) {
    SetSystemCodePage(1252);
    const QByteArray byte("\xE1");
    int seenThere = 0;
    QString readThere;
    std::thread other([&] {
        const int replaced = SetThreadCodePage(1253);
        EXPECT_EQ(replaced, 0);
        seenThere = SystemCodePage();
        readThere = From8Bit(byte);
        EXPECT_EQ(SetThreadCodePage(0), 1253);
        EXPECT_EQ(SystemCodePage(), 1252);
    });
    other.join();
    EXPECT_EQ(seenThere, 1253);
    EXPECT_EQ(readThere, QString(QChar(0x03B1))); // alpha
    EXPECT_EQ(SystemCodePage(), 1252);
    EXPECT_EQ(From8Bit(byte), QString(QChar(0x00E1))); // a acute
    EXPECT_THROW(SetThreadCodePage(12345), std::exception);
}

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <gtest/gtest.h>

// Exact comparison of binary output; on a mismatch it reports the first differing offset with a
// hex dump of both sides around it.
::testing::AssertionResult BytesEqual(const QByteArray& expected, const QByteArray& actual);
inline ::testing::AssertionResult BytesEqual(const QByteArray& expected, QByteArrayView actual) {
    return BytesEqual(expected, actual.toByteArray());
}

// Builds bytes from a hex text such as "01 3D 00 00 00"; blanks are ignored.
QByteArray Hex(const char* text);

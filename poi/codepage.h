#pragma once

#include <QByteArray>
#include <QString>

// Record strings are 8-bit text in one Windows code page, chosen once at start-up from the
// user's locale. Single-byte pages convert by table; 932, 936, 949 and 950 go through iconv.
// Neither direction fails: a byte a page leaves undefined becomes the character with the same
// number (and turns back into that byte), and a UTF-16 code unit the page cannot hold becomes "?".

// Code page for a locale identifier such as "de_DE" or "zh_TW".
int CodePageForLocale(const QString& localeId);
// Code page for the POSIX locale of this process: LC_ALL, then LC_CTYPE, then LANG, without
// codeset and modifier; "C", "POSIX" or nothing give 1252.
int CodePageFromEnvironment();
bool IsSupportedCodePage(int codePage);
// UTF-8 as a code page: every character has its bytes; a byte sequence that is not UTF-8 reads as
// U+FFFD (the bytes themselves are kept by whoever holds them).
constexpr int kUtf8CodePage = 65001;

// The system 8-bit code page; 1252 until set. Raises a PinmarqError for an unsupported page.
// Within a thread that set a page of its own (SetThreadCodePage), that page instead.
int SystemCodePage();
void SetSystemCodePage(int codePage);
// The page this thread's conversions use in place of the system's, so that a file read beside the
// window reads in its list's page while the window shows its lists in theirs; 0 for none (the
// system's again). Returns the one it replaces.
int SetThreadCodePage(int codePage);

// The table To8Bit encodes a single-byte page with: 65,536 bytes, one per UTF-16 code unit; nullptr
// for the double-byte pages. It lives as long as the program.
const char* SingleByteEncoding(int codePage);

QByteArray To8Bit(QStringView text);
QString From8Bit(QByteArrayView bytes);
QByteArray To8Bit(QStringView text, int codePage);
QString From8Bit(QByteArrayView bytes, int codePage);

#pragma once

#include "codepage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

struct TRecordTextTables;

// The strings of file text as records hold them, and record strings as GPX text, without a detour
// through a QString per string. Each function gives exactly what the composition of the code-page
// conversions gives; for the single-byte code pages it works by table, for the double-byte pages it
// takes that composition itself.
class TRecordText {
public:
    explicit TRecordText(int codePage = SystemCodePage());

    // Appends To8Bit(Trimmed(From8Bit(raw))): an OV2 string as AddPOI stores it.
    void appendFrom8Bit(QByteArray& out, QByteArrayView raw) const;
    // Appends To8Bit(Trimmed(QString::fromUtf8(utf8))): a GPX text as AddPOI stores it.
    void appendFromUtf8(QByteArray& out, QByteArrayView utf8) const;
    // Appends From8Bit(record) as escaped XML text in UTF-8 (see AppendXmlText).
    void appendXmlText(QByteArray& out, QByteArrayView record) const;
    // The same written at `out`, which has room for MaxXmlTextSize(record.size()) bytes; returns
    // the end of what was written.
    char* writeXmlText(char* out, QByteArrayView record) const;
    // writeXmlText of what appendFrom8Bit makes of `raw`, for a page that converts by table.
    char* writeXmlTextFrom8Bit(char* out, QByteArrayView raw) const;
    // Six bytes a character at most ("&quot;"), and room for copies in whole words.
    static constexpr qsizetype MaxXmlTextSize(qsizetype recordSize) { return 6 * recordSize + 16; }

    // Whether the page converts by table: one character per byte, so the record strings that
    // appendFrom8Bit gives turn back into exactly the trimmed text of the raw bytes.
    bool ByTable() const { return tables_ != nullptr; }
    // Whether ASCII text is its own record form, both ways.
    bool KeepsAscii() const;

private:
    int codePage_;
    const TRecordTextTables* tables_; // nullptr for the double-byte pages
};

// The record strings of one POI at a time, made from file strings into a buffer that is kept, so
// that reading a file costs no allocation per POI.
class TRecordStrings {
public:
    using Append = void (TRecordText::*)(QByteArray&, QByteArrayView) const;
    // Makes the strings from a file's name and id with `append` (appendFrom8Bit, appendFromUtf8).
    void Make(const TRecordText& text, Append append, QByteArrayView name, QByteArrayView id) {
        bytes_.truncate(0);
        (text.*append)(bytes_, name);
        idAt_ = bytes_.size();
        (text.*append)(bytes_, id);
    }
    QByteArrayView Name() const { return QByteArrayView(bytes_).first(idAt_); }
    QByteArrayView Id() const { return QByteArrayView(bytes_).sliced(idAt_); }

private:
    QByteArray bytes_;
    qsizetype idAt_ = 0;
};

// Appends text as UTF-8 with the five predefined entities, "&" first, and CR as "&#13;". Characters that XML 1.0
// cannot hold at all (U+0000 to U+0008, U+000B, U+000C, U+000E to U+001F, U+FFFE, U+FFFF and
// unpaired surrogates) become "?": a file holding one would be unreadable to every XML reader.
void AppendXmlText(QByteArray& out, QStringView text);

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
    // The same two written at `out`, which has room for the size of the file string: return the end
    // of what was written, or nullptr for a string only the append functions convert (on a
    // double-byte page, or UTF-8 beyond the one to three byte characters of the BMP).
    char* writeFrom8Bit(char* out, QByteArrayView raw) const;
    char* writeFromUtf8(char* out, QByteArrayView utf8) const;
    // writeFromUtf8, and also nullptr when the record string would not show the text: when
    // From8Bit(To8Bit(t)) != t for the trimmed text t, so that the item needs texts of its own.
    char* writeShownFromUtf8(char* out, QByteArrayView utf8) const;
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

private:
    int codePage_;
    const TRecordTextTables* tables_; // nullptr for the double-byte pages
};

// The record strings of one POI at a time, made from file strings into a buffer that is kept, so
// that reading a file costs no allocation, and no resizing, per POI.
class TRecordStrings {
public:
    // Makes the strings from a file's name and id as appendFrom8Bit or appendFromUtf8 makes them.
    void MakeFrom8Bit(const TRecordText& text, QByteArrayView name, QByteArrayView id) {
        make<&TRecordText::writeFrom8Bit, &TRecordText::appendFrom8Bit>(text, name, id);
    }
    void MakeFromUtf8(const TRecordText& text, QByteArrayView name, QByteArrayView id) {
        make<&TRecordText::writeFromUtf8, &TRecordText::appendFromUtf8>(text, name, id);
    }
    // The same, when the strings show the texts exactly (see writeShownFromUtf8); false, with the
    // strings undefined, when they would not.
    bool MakeShownFromUtf8(const TRecordText& text, QByteArrayView name, QByteArrayView id) {
        return writeInPlace<&TRecordText::writeShownFromUtf8>(text, name, id);
    }
    QByteArrayView Name() const { return QByteArrayView(bytes_.constData(), idAt_); }
    QByteArrayView Id() const { return QByteArrayView(bytes_.constData() + idAt_, end_ - idAt_); }

private:
    // The strings by `write`, in place; false when it does not take one of them.
    template <auto write> bool writeInPlace(const TRecordText& text, QByteArrayView name, QByteArrayView id) {
        // Never more bytes than the file strings hold; the buffer only grows, and what lies beyond
        // end_ is left over from earlier records.
        if (bytes_.size() < name.size() + id.size())
            bytes_.resize(name.size() + id.size());
        char* const begin = bytes_.data();
        char* const nameEnd = (text.*write)(begin, name);
        char* const end = nameEnd ? (text.*write)(nameEnd, id) : nullptr;
        if (!end)
            return false;
        idAt_ = nameEnd - begin;
        end_ = end - begin;
        return true;
    }
    template <auto write, auto append>
    void make(const TRecordText& text, QByteArrayView name, QByteArrayView id) {
        if (writeInPlace<write>(text, name, id))
            return;
        QByteArray strings;
        (text.*append)(strings, name);
        idAt_ = strings.size();
        (text.*append)(strings, id);
        end_ = strings.size();
        bytes_ = std::move(strings);
    }

    QByteArray bytes_;
    qsizetype idAt_ = 0;
    qsizetype end_ = 0;
};

// Appends text as UTF-8 with the five predefined entities, "&" first, and CR as "&#13;". Characters that XML 1.0
// cannot hold at all (U+0000 to U+0008, U+000B, U+000C, U+000E to U+001F, U+FFFE, U+FFFF and
// unpaired surrogates) become "?": a file holding one would be unreadable to every XML reader.
void AppendXmlText(QByteArray& out, QStringView text);

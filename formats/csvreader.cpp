#include "csvreader.h"

#include "codepage.h"
#include "csvwriter.h"
#include "degreestext.h"
#include "poiappender.h"
#include "readfile.h"
#include "trim.h"

#include "error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <limits>
#include <string_view>
#include <vector>

namespace {

TCSVCodePage csvCodePage;

// The rows of a CSV text one at a time. Each field goes to a callback as a view into the text or, for a
// quoted field with doubled quotes, into a buffer: one kept per field for the first `kept` fields of a
// row, so that they stay valid until the next row, and one shared by all the others. A row of any
// number of fields thus costs no more memory than its first `kept`.
class CsvRows {
public:
    CsvRows(QByteArrayView text, char separator, const QString& source)
        : text_(text), separator_(separator), source_(source) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // The line the last row started on.
    qint64 line() const { return rowLine_; }
    // Calls `each(index, field)` for every field of the next row and returns how many it has; 0 at
    // the end of the text.
    template <class Each> size_t next(size_t kept, Each&& each) {
        if (atEnd())
            return 0;
        rowLine_ = line_;
        for (size_t index = 0;; ++index) {
            each(index, field(index < kept ? &buffer(index) : &scratch_));
            if (pos_ >= text_.size())
                return index + 1;
            const char c = text_[pos_++];
            if (c == '\n') {
                ++line_;
                return index + 1;
            }
            // c is the separator
        }
    }
    [[noreturn]] void fail(qint64 line, const QString& cause) const { FailAtLine(source_, line, cause); }

private:
    std::string& buffer(size_t index) {
        while (buffers_.size() <= index)
            buffers_.emplace_back();
        return buffers_[index];
    }
    std::string_view view(qsizetype from, qsizetype to) const {
        return std::string_view(text_.data() + from, size_t(to - from));
    }
    // The field at pos_, which then stands at the separator, the line feed or the end.
    std::string_view field(std::string* buffer) {
        const qsizetype size = text_.size();
        if (pos_ < size && text_[pos_] == '"')
            return quoted(*buffer);
        const qsizetype start = pos_;
        while (pos_ < size && text_[pos_] != separator_ && text_[pos_] != '\n')
            ++pos_;
        qsizetype end = pos_;
        if (end > start && text_[end - 1] == '\r' && (pos_ == size || text_[pos_] == '\n'))
            --end;
        return view(start, end);
    }
    std::string_view quoted(std::string& buffer) {
        const qint64 startLine = line_;
        const qsizetype size = text_.size();
        const qsizetype start = ++pos_;
        bool unescaped = false;
        for (;;) {
            const qsizetype quote = text_.indexOf('"', pos_);
            if (quote < 0)
                fail(startLine, QStringLiteral("a quoted field is not closed."));
            line_ += std::count(text_.data() + pos_, text_.data() + quote, '\n');
            if (quote + 1 < size && text_[quote + 1] == '"') {
                if (!unescaped)
                    buffer.assign(text_.data() + start, size_t(quote + 1 - start));
                else
                    buffer.append(text_.data() + pos_, size_t(quote + 1 - pos_));
                unescaped = true;
                pos_ = quote + 2;
                continue;
            }
            if (unescaped)
                buffer.append(text_.data() + pos_, size_t(quote - pos_));
            pos_ = quote + 1;
            if (pos_ < size && text_[pos_] == '\r' && (pos_ + 1 == size || text_[pos_ + 1] == '\n'))
                ++pos_;
            if (pos_ < size && text_[pos_] != separator_ && text_[pos_] != '\n')
                fail(line_, QStringLiteral("text follows the closing quote of a field."));
            return unescaped ? std::string_view(buffer) : view(start, quote);
        }
    }

    QByteArrayView text_;
    char separator_;
    const QString& source_;
    qsizetype pos_ = 0;
    qint64 line_ = 1;
    qint64 rowLine_ = 1;
    std::deque<std::string> buffers_; // stay in place as they are added
    std::string scratch_;
};

bool sameWord(std::string_view field, const char* lowerCase) {
    field = TrimmedBlanks(field);
    size_t i = 0;
    for (; i < field.size() && lowerCase[i]; ++i) {
        char c = field[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != lowerCase[i])
            return false;
    }
    return i == field.size() && !lowerCase[i];
}

bool isAnyWord(std::string_view field, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (sameWord(field, w))
            return true;
    return false;
}

// The columns a header names, each the first field that names it.
struct Columns {
    int name = -1, lat = -1, lon = -1, id = -1, description = -1;
    bool found() const { return name >= 0 && lat >= 0 && lon >= 0; }
    int detail() const { return id >= 0 ? id : description; }
    size_t needed() const { return size_t(std::max({name, lat, lon, detail()})) + 1; }
    void see(size_t index, std::string_view field) {
        field = TrimmedBlanks(field);
        if (field.empty() || field.size() > std::strlen("description"))
            return; // no word; a header of a million empty fields is soon looked through
        const auto take = [&](int& column, std::initializer_list<const char*> words) {
            if (column < 0 && index <= size_t(std::numeric_limits<int>::max()) && isAnyWord(field, words))
                column = int(index);
        };
        take(name, {"name", "title"});
        take(lat, {"lat", "latitude", "y"});
        take(lon, {"lon", "lng", "long", "longitude", "x"});
        take(id, {"id", "ident", "code"});
        take(description, {"description", "comment"});
    }
};

// The UTF-8 of 8-bit text in a single-byte page, by a table of each byte's UTF-8; empty when the page
// has no such table.
QByteArray singleByteAsUtf8(QByteArrayView bytes, int codePage) {
    if (!SingleByteEncoding(codePage))
        return {};
    std::array<QByteArray, 256> utf8;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        utf8[size_t(b)] = From8Bit(QByteArrayView(&byte, 1), codePage).toUtf8();
    }
    qsizetype size = 0;
    for (const char c : bytes)
        size += utf8[static_cast<unsigned char>(c)].size();
    QByteArray out(size, Qt::Uninitialized);
    char* p = out.data();
    for (const char c : bytes) {
        const QByteArray& u = utf8[static_cast<unsigned char>(c)];
        p = std::copy(u.begin(), u.end(), p);
    }
    return out;
}

int eightBitPage() {
    if (csvCodePage.codePage)
        return csvCodePage.codePage;
    const int system = SystemCodePage();
    return system == kUtf8CodePage ? CodePageFromEnvironment() : system;
}

// The text as UTF-8 (see TCSVCodePage), without its byte-order mark.
QByteArray asUtf8(const QByteArray& content) {
    if (content.startsWith("\xEF\xBB\xBF"))
        return QByteArray::fromRawData(content.constData() + 3, content.size() - 3);
    const int page = eightBitPage();
    if (page == kUtf8CodePage || (!csvCodePage.forced && QByteArrayView(content).isValidUtf8()))
        return content;
    const QByteArray byTable = singleByteAsUtf8(content, page);
    return byTable.isEmpty() && !content.isEmpty() ? From8Bit(content, page).toUtf8() : byTable;
}

// Our writer's header, on the first line, with the line end it was given or a plain line feed.
bool isOwnFile(QByteArrayView text) {
    const QByteArrayView header(kCSVHeader);
    if (!text.startsWith(header))
        return false;
    const QByteArrayView rest = text.sliced(header.size());
    return rest.startsWith("\r\n") || rest.startsWith("\n") || rest.isEmpty();
}

// A text field of our own file as it was before the writer guarded it (see TCSVOutput).
std::string_view unguarded(std::string_view field) {
    return field.size() >= 2 && field[0] == '\'' && CSVFieldNeedsGuard(field.substr(1)) ? field.substr(1) : field;
}

void readCSV(const QByteArray& content, const QString& source, TPOIAppender& appender) {
    const QByteArray text = asUtf8(content);
    // The header is the first row that is not blank; its separator is the first that makes it one.
    char separator = 0;
    Columns columns;
    qsizetype headerLine = 0;
    for (const char candidate : {'\t', ';', ','}) {
        CsvRows header(text, candidate, source);
        columns = {};
        try {
            bool blank = true;
            while (blank && !header.atEnd()) {
                columns = {};
                const size_t count = header.next(0, [&](size_t index, std::string_view field) {
                    columns.see(index, field);
                    if (index == 0)
                        blank = TrimmedBlanks(field).empty();
                });
                blank = blank && count == 1;
            }
        } catch (const PinmarqError&) {
            continue; // quoting that only another separator makes sense of
        }
        headerLine = header.line();
        if (columns.found()) {
            separator = candidate;
            break;
        }
    }
    if (!separator)
        FailAtLine(source, headerLine,
                   QStringLiteral("no header row names the columns; it needs a name (name, title), a latitude "
                                  "(lat, latitude, y) and a longitude (lon, lng, long, longitude, x), separated "
                                  "by commas, semicolons or tabs."));
    const bool own = isOwnFile(text);
    const bool decimalComma = separator != ',';
    const int detail = columns.detail();
    const size_t needed = columns.needed();
    std::vector<std::string_view> fields(needed);
    const auto takeField = [&](size_t index, std::string_view field) {
        if (index < needed)
            fields[index] = field;
    };
    CsvRows rows(text, separator, source);
    for (size_t blank = 1; blank;) {
        const size_t count = rows.next(needed, takeField);
        blank = count == 1 && TrimmedBlanks(fields[0]).empty();
    }
    while (const size_t count = rows.next(needed, takeField)) {
        if (count == 1 && TrimmedBlanks(fields[0]).empty())
            continue;
        // A row without a place (both coordinates missing or blank) is passed over, and told; the
        // rest of the file is read.
        const auto blank = [&](int column) {
            return size_t(column) >= count || TrimmedBlanks(fields[size_t(column)]).empty();
        };
        if (blank(columns.lat) && blank(columns.lon)) {
            appender.Skip(appender.Skipped().count < TSkippedEntries::kShown ? QStringLiteral("line %1").arg(rows.line())
                                                                       : QString());
            continue;
        }
        if (count < needed)
            rows.fail(rows.line(), QStringLiteral("the row has %1 fields, too few for the columns the header names.")
                                       .arg(count));
        QString cause;
        const qint64 lat = ReadCoordinate(TrimmedBlanks(fields[size_t(columns.lat)]), TAxis::Latitude, decimalComma, cause);
        const qint64 long_ =
            cause.isEmpty() ? ReadCoordinate(TrimmedBlanks(fields[size_t(columns.lon)]), TAxis::Longitude, decimalComma, cause) : 0;
        if (!cause.isEmpty())
            rows.fail(rows.line(), cause);
        std::string_view name = fields[size_t(columns.name)];
        std::string_view id = detail >= 0 ? fields[size_t(detail)] : std::string_view();
        if (own) {
            name = unguarded(name);
            id = unguarded(id);
        }
        appender.AddUtf8(QByteArrayView(name.data(), qsizetype(name.size())),
                         QByteArrayView(id.data(), qsizetype(id.size())), long_, lat);
    }
    if (appender.Count() == 0 && appender.Skipped().count > 0)
        FailAtLine(source, headerLine,
                   QStringLiteral("no row below the header has coordinates (%1 without).").arg(appender.Skipped().count));
}

} // namespace

TReadResult ReadCSV(const QByteArray& content, const QString& source) {
    TReadResult result;
    TPOIAppender appender(result);
    readCSV(content, source, appender);
    return result;
}

void StreamCSV(const QByteArray& content, const QString& source, TPOIStream& stream) {
    TPOIAppender appender(stream);
    readCSV(content, source, appender);
}

TReadResult LoadCSV(const QString& fileName) {
    const TFileContent content(fileName);
    return content.Checked([&] { return ReadCSV(content.Bytes(), fileName); });
}

void SetCSVCodePage(TCSVCodePage page) {
    csvCodePage = page;
}

#include "csvreader.h"

#include "degreestext.h"
#include "poiappender.h"
#include "readfile.h"
#include "trim.h"

#include "error.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <vector>

namespace {

// The rows of a CSV text one at a time, fields as views into the text or, for quoted fields with
// doubled quotes, into buffers kept for the next row.
class CsvRows {
public:
    CsvRows(QByteArrayView text, char separator, const QString& source)
        : text_(text), separator_(separator), source_(source) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // The line the last row started on.
    qint64 line() const { return rowLine_; }
    // The next row's fields; false at the end of the text.
    bool next(std::vector<std::string_view>& fields) {
        fields.clear();
        if (atEnd())
            return false;
        rowLine_ = line_;
        for (;;) {
            fields.push_back(field(fields.size()));
            if (pos_ >= text_.size())
                return true;
            const char c = text_[pos_++];
            if (c == '\n') {
                ++line_;
                return true;
            }
            // c is the separator
        }
    }
    [[noreturn]] void fail(qint64 line, const QString& cause) const { FailAtLine(source_, line, cause); }

private:
    std::string_view view(qsizetype from, qsizetype to) const {
        return std::string_view(text_.data() + from, size_t(to - from));
    }
    // The field at pos_, which then stands at the separator, the line feed or the end.
    std::string_view field(size_t index) {
        const qsizetype size = text_.size();
        if (pos_ < size && text_[pos_] == '"')
            return quoted(index);
        const qsizetype start = pos_;
        while (pos_ < size && text_[pos_] != separator_ && text_[pos_] != '\n')
            ++pos_;
        qsizetype end = pos_;
        if (end > start && text_[end - 1] == '\r' && (pos_ == size || text_[pos_] == '\n'))
            --end;
        return view(start, end);
    }
    std::string_view quoted(size_t index) {
        const qint64 startLine = line_;
        const qsizetype size = text_.size();
        const qsizetype start = ++pos_;
        std::string* unescaped = nullptr;
        for (;;) {
            const qsizetype quote = text_.indexOf('"', pos_);
            if (quote < 0)
                fail(startLine, QStringLiteral("a quoted field is not closed."));
            line_ += std::count(text_.data() + pos_, text_.data() + quote, '\n');
            if (quote + 1 < size && text_[quote + 1] == '"') {
                if (!unescaped) {
                    while (buffers_.size() <= index)
                        buffers_.emplace_back();
                    unescaped = &buffers_[index];
                    unescaped->assign(text_.data() + start, size_t(quote + 1 - start));
                } else {
                    unescaped->append(text_.data() + pos_, size_t(quote + 1 - pos_));
                }
                pos_ = quote + 2;
                continue;
            }
            if (unescaped)
                unescaped->append(text_.data() + pos_, size_t(quote - pos_));
            pos_ = quote + 1;
            if (pos_ < size && text_[pos_] == '\r' && (pos_ + 1 == size || text_[pos_ + 1] == '\n'))
                ++pos_;
            if (pos_ < size && text_[pos_] != separator_ && text_[pos_] != '\n')
                fail(line_, QStringLiteral("text follows the closing quote of a field."));
            return unescaped ? std::string_view(*unescaped) : view(start, quote);
        }
    }

    QByteArrayView text_;
    char separator_;
    const QString& source_;
    qsizetype pos_ = 0;
    qint64 line_ = 1;
    qint64 rowLine_ = 1;
    std::deque<std::string> buffers_; // stay in place as they are added
};

bool isBlankRow(const std::vector<std::string_view>& fields) {
    return fields.size() == 1 && TrimmedBlanks(fields[0]).empty();
}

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

int columnOf(const std::vector<std::string_view>& header, std::initializer_list<const char*> words) {
    for (size_t i = 0; i < header.size(); ++i)
        for (const char* w : words)
            if (sameWord(header[i], w))
                return int(i);
    return -1;
}

struct Columns {
    int name = -1, lat = -1, lon = -1, id = -1, description = -1;
    bool found() const { return name >= 0 && lat >= 0 && lon >= 0; }
    int detail() const { return id >= 0 ? id : description; }
    size_t needed() const { return size_t(std::max({name, lat, lon, detail()})) + 1; }
};

Columns columnsOf(const std::vector<std::string_view>& header) {
    Columns c;
    c.name = columnOf(header, {"name", "title"});
    c.lat = columnOf(header, {"lat", "latitude", "y"});
    c.lon = columnOf(header, {"lon", "lng", "long", "longitude", "x"});
    c.id = columnOf(header, {"id", "ident", "code"});
    c.description = columnOf(header, {"description", "comment"});
    return c;
}

// The text as UTF-8: as it is when it is UTF-8 (without its byte-order mark), else read as Latin-1.
QByteArray asUtf8(const QByteArray& content) {
    if (content.startsWith("\xEF\xBB\xBF"))
        return QByteArray::fromRawData(content.constData() + 3, content.size() - 3);
    if (QByteArrayView(content).isValidUtf8())
        return content;
    return QString::fromLatin1(content).toUtf8();
}

void readCSV(const QByteArray& content, const QString& source, TPOIAppender& appender) {
    const QByteArray text = asUtf8(content);
    std::vector<std::string_view> fields;
    // The header is the first row that is not blank; its separator is the first that makes it one.
    char separator = 0;
    Columns columns;
    qsizetype headerLine = 0;
    for (const char candidate : {'\t', ';', ','}) {
        CsvRows header(text, candidate, source);
        try {
            while (header.next(fields) && isBlankRow(fields)) {
            }
        } catch (const PinmarqError&) {
            continue; // quoting that only another separator makes sense of
        }
        headerLine = header.line();
        columns = columnsOf(fields);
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
    CsvRows rows(text, separator, source);
    while (rows.next(fields) && isBlankRow(fields)) {
    }
    const bool decimalComma = separator != ',';
    const int detail = columns.detail();
    while (rows.next(fields)) {
        if (isBlankRow(fields))
            continue;
        if (fields.size() < columns.needed())
            rows.fail(rows.line(), QStringLiteral("the row has %1 fields, too few for the columns the header names.")
                                       .arg(fields.size()));
        QString cause;
        const qint64 lat = ReadCoordinate(TrimmedBlanks(fields[size_t(columns.lat)]), TAxis::Latitude, decimalComma, cause);
        const qint64 long_ =
            cause.isEmpty() ? ReadCoordinate(TrimmedBlanks(fields[size_t(columns.lon)]), TAxis::Longitude, decimalComma, cause) : 0;
        if (!cause.isEmpty())
            rows.fail(rows.line(), cause);
        const std::string_view name = fields[size_t(columns.name)];
        const std::string_view id = detail >= 0 ? fields[size_t(detail)] : std::string_view();
        appender.AddUtf8(QByteArrayView(name.data(), qsizetype(name.size())),
                         QByteArrayView(id.data(), qsizetype(id.size())), long_, lat);
    }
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

#include "ascreader.h"

#include "degreestext.h"
#include "poiappender.h"
#include "readfile.h"
#include "textlines.h"
#include "trim.h"

#include <cstring>
#include <string_view>

namespace {

// Whether a line starts like a coordinate: header lines of other programs never do.
bool startsLikeNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

class LineReader {
public:
    LineReader(const QString& source, qint64 line) : source_(source), line_(line) {}

    // The field before the next comma, which `rest` then follows.
    std::string_view field(std::string_view& rest, const char* after) const {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            fail(QStringLiteral("the line ends after the %1; a comma and the name should follow.")
                     .arg(QLatin1StringView(after)));
        const std::string_view f = TrimmedBlanks(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
        return f;
    }
    qint64 coordinate(std::string_view text, TAxis axis) const {
        QString cause;
        const qint64 value = ReadCoordinate(text, axis, false, cause);
        if (!cause.isEmpty())
            fail(cause);
        return value;
    }
    [[noreturn]] void fail(const QString& cause) const { FailAtLine(source_, line_, cause); }

private:
    const QString& source_;
    qint64 line_;
};

// The name: the field after the latitude, read as CSV reads a quoted field. Commas between quotes
// belong to it and "" stands for a quote; a comma outside them ends it, and the rest of the line (a
// description or telephone number some programs add) is not read. Quotes that writers did not double
// stay in the name, which runs to the field's last quote; a field without a closing quote lost it,
// and the name runs to the end of the line. `unquoted` keeps the bytes when it needs them.
std::string_view nameOf(std::string_view rest, std::string& unquoted, const LineReader& reader) {
    rest = TrimmedBlanks(rest);
    if (rest.empty() || rest.front() != '"')
        reader.fail(QStringLiteral("the name does not start with a double quote."));
    // A doubled quote closes the quotes and opens them again, so only the count of quotes tells.
    bool quoted = false;
    size_t end = 0;
    for (; end < rest.size(); ++end) {
        if (rest[end] == '"')
            quoted = !quoted;
        else if (rest[end] == ',' && !quoted)
            break;
    }
    std::string_view name = rest.substr(1, end - 1);
    const size_t last = name.rfind('"');
    if (last != std::string_view::npos)
        name = name.substr(0, last);
    if (name.find("\"\"") == std::string_view::npos)
        return name;
    unquoted.clear();
    for (size_t i = 0; i < name.size(); ++i) {
        unquoted += name[i];
        if (name[i] == '"' && i + 1 < name.size() && name[i + 1] == '"')
            ++i;
    }
    return unquoted;
}

void readASC(QByteArrayView data, const QString& source, TPOIAppender& appender) {
    TTextLines lines(data);
    const bool utf8 = lines.Utf8();
    std::string unquoted;
    std::string_view line;
    while (lines.Next(line)) {
        const qint64 lineNumber = lines.Number();
        line = TrimmedBlanks(line);
        if (line.empty() || line.front() == ';')
            continue;
        const LineReader reader(source, lineNumber);
        if (!startsLikeNumber(line.front())) {
            if (appender.Count() == 0)
                continue; // a header
            reader.fail(QStringLiteral("the line does not start with a longitude."));
        }
        const qint64 long_ = reader.coordinate(reader.field(line, "longitude"), TAxis::Longitude);
        const qint64 lat = reader.coordinate(reader.field(line, "latitude"), TAxis::Latitude);
        const std::string_view name = nameOf(line, unquoted, reader);
        const QByteArrayView nameBytes(name.data(), qsizetype(name.size()));
        if (utf8)
            appender.AddUtf8(nameBytes, {}, long_, lat);
        else
            appender.Add8Bit(nameBytes, {}, long_, lat);
    }
}

} // namespace

TReadResult ReadASC(QByteArrayView data, const QString& source) {
    TReadResult result;
    TPOIAppender appender(result);
    readASC(data, source, appender);
    return result;
}

void StreamASC(QByteArrayView data, const QString& source, TPOIStream& stream) {
    TPOIAppender appender(stream);
    readASC(data, source, appender);
}

TReadResult LoadASC(const QString& fileName) {
    const TFileContent content(fileName);
    return content.Checked([&] { return ReadASC(content.View(), fileName); });
}

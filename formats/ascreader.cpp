#include "ascreader.h"

#include "degreestext.h"
#include "poiappender.h"
#include "readfile.h"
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

// The name between the quotes, "" standing for one; `unquoted` keeps the bytes when it needs them.
std::string_view nameOf(std::string_view quoted, std::string& unquoted, const LineReader& reader) {
    quoted = TrimmedBlanks(quoted);
    if (quoted.empty() || quoted.front() != '"')
        reader.fail(QStringLiteral("the name does not start with a double quote."));
    quoted.remove_prefix(1);
    // The name runs to the last quote; a line without one lost it, and the name runs to its end.
    const size_t last = quoted.rfind('"');
    if (last != std::string_view::npos)
        quoted = quoted.substr(0, last);
    if (quoted.find("\"\"") == std::string_view::npos)
        return quoted;
    unquoted.clear();
    for (size_t i = 0; i < quoted.size(); ++i) {
        unquoted += quoted[i];
        if (quoted[i] == '"' && i + 1 < quoted.size() && quoted[i + 1] == '"')
            ++i;
    }
    return unquoted;
}

void readASC(QByteArrayView data, const QString& source, TPOIAppender& appender) {
    const char* p = data.data();
    const char* const end = p + data.size();
    const bool utf8 = data.startsWith("\xEF\xBB\xBF");
    if (utf8)
        p += 3;
    std::string unquoted;
    qint64 lineNumber = 0;
    while (p < end) {
        ++lineNumber;
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = newline ? newline : end;
        std::string_view line(p, size_t(lineEnd - p));
        p = newline ? newline + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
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

#include "gpxcoordinate.h"

#include "coordinates.h"

#include <charconv>
#include <cmath>
#include <string>

QByteArray GPXCoordinateText(qint64 value) {
    double x = ToDegrees(value);
    if (x == 0)
        return QByteArrayLiteral("0");
    QByteArray text;
    if (x < 0) {
        text += '-';
        x = -x;
    }
    // Scale to six integer digits, counting in p where the decimal point goes. Scaling down
    // multiplies by an extended-precision 0.1 and rounds the product to double; that decides the
    // last digit of values such as 1234567.5 and must stay as it is.
    int p = 6;
    while (x < 100000) {
        x = x * 10;
        --p;
    }
    while (x >= 1000000) {
        x = static_cast<double>(static_cast<long double>(x) * 0.1L);
        ++p;
    }
    auto n = static_cast<qint64>(std::nearbyint(x)); // ties to even in the default rounding mode
    if (n == 1000000) {
        n = 100000;
        ++p;
    }
    int s = 6;
    while (n % 10 == 0 && p < s) {
        n /= 10;
        --s;
    }
    QByteArray digits = QByteArray::number(n);
    for (; s < p; ++s)
        digits += '0';
    for (; p < 0; ++p)
        digits.prepend('0');
    if (p == 0)
        digits.prepend('.');
    else if (p < s)
        digits.insert(p, '.');
    text += digits;
    return text;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the run of digits at `at`.
size_t digitsAt(const std::string& s, size_t at) {
    size_t n = 0;
    while (at + n < s.size() && isDigit(s[at + n]))
        ++n;
    return n;
}

} // namespace

qint64 GPXCoordinateValue(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == ',')
            c = '.';
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const size_t numberStart = i;
    const bool plus = i < s.size() && s[i] == '+';
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t mantissaDigits = digitsAt(s, i);
    i += mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const size_t fraction = digitsAt(s, i);
        mantissaDigits += fraction;
        i += fraction;
    }
    if (mantissaDigits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const size_t exponent = digitsAt(s, i);
        if (exponent == 0)
            return 0;
        i += exponent;
    }
    if (i != s.size())
        return 0;
    // from_chars takes no "+" and no blanks; the syntax is checked above, so it reads all the rest.
    const char* first = s.data() + numberStart + (plus ? 1 : 0);
    double degrees = 0;
    const auto [end, error] = std::from_chars(first, s.data() + s.size(), degrees);
    if (error != std::errc() || end != s.data() + s.size())
        return 0;
    return FromDegrees(degrees);
}

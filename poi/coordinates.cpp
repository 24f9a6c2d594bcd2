#include "coordinates.h"

#include <bit>
#include <cmath>
#include <limits>

// The extended-precision results are computed exactly with integers: a double's significand has 53
// bits, 100000 needs 17 and the extended 0.1 64, so every product fits in 128 bits, and a quotient
// by 100000 is carried to 110 bits and a remainder. Each value is then rounded as the x87 unit
// rounds: to a 64-bit significand, ties to even, and (for a double result) once more to 53 bits.

namespace {

struct U128 {
    quint64 hi = 0;
    quint64 lo = 0;
};

U128 multiply(quint64 a, quint64 b) {
    const quint64 aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const quint64 low = aLow * bLow, cross1 = aLow * bHigh, cross2 = aHigh * bLow, high = aHigh * bHigh;
    const quint64 middle = (low >> 32) + (cross1 & 0xFFFFFFFFu) + (cross2 & 0xFFFFFFFFu);
    return {high + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32), (middle << 32) | (low & 0xFFFFFFFFu)};
}

// x / divisor for a divisor below 2^32; the remainder in `remainder`.
U128 divide(U128 x, quint32 divisor, quint64& remainder) {
    const quint64 limbs[4] = {x.hi >> 32, x.hi & 0xFFFFFFFFu, x.lo >> 32, x.lo & 0xFFFFFFFFu};
    quint64 q[4];
    quint64 r = 0;
    for (int i = 0; i < 4; ++i) {
        const quint64 current = (r << 32) | limbs[i];
        q[i] = current / divisor;
        r = current % divisor;
    }
    remainder = r;
    return {(q[0] << 32) | q[1], (q[2] << 32) | q[3]};
}

int bitLength(U128 x) {
    return x.hi ? 128 - std::countl_zero(x.hi) : 64 - std::countl_zero(x.lo);
}

// The low `n` bits (0 < n < 128) compared with half their weight: -1 below, 0 equal, 1 above.
int compareWithHalf(U128 x, int n) {
    U128 rest = x;
    if (n < 64) {
        rest = {0, x.lo & ((quint64(1) << n) - 1)};
    } else if (n < 128) {
        rest.hi = n == 64 ? 0 : x.hi & ((quint64(1) << (n - 64)) - 1);
    }
    U128 half = n - 1 < 64 ? U128{0, quint64(1) << (n - 1)} : U128{quint64(1) << (n - 65), 0};
    if (rest.hi != half.hi)
        return rest.hi < half.hi ? -1 : 1;
    return rest.lo == half.lo ? 0 : (rest.lo < half.lo ? -1 : 1);
}

U128 shiftRight(U128 x, int n) {
    if (n == 0)
        return x;
    if (n >= 64)
        return {0, x.hi >> (n - 64)};
    return {x.hi >> n, (x.lo >> n) | (x.hi << (64 - n))};
}

// Rounds x * 2^exponent (x > 0) to `bits` significant bits, ties to even; `sticky` says that bits
// below x, already dropped, were not all zero. Returns the significand, adjusting `exponent`.
quint64 roundToBits(U128 x, bool sticky, int bits, int& exponent) {
    const int drop = bitLength(x) - bits;
    if (drop <= 0)
        return x.lo; // fits; what was dropped before lies below the last place kept
    quint64 kept = shiftRight(x, drop).lo;
    const int half = compareWithHalf(x, drop);
    if (half > 0 || (half == 0 && (sticky || (kept & 1))))
        ++kept;
    exponent += drop;
    if (bits < 64 ? kept >> bits : kept == 0) { // carried into a new place
        kept = bits < 64 ? kept >> 1 : quint64(1) << 63;
        ++exponent;
    }
    return kept;
}

// x * 2^exponent rounded to an extended value and then to a double.
double extendedToDouble(U128 x, bool sticky, int exponent, bool negative) {
    const quint64 extended = roundToBits(x, sticky, 64, exponent);
    const quint64 significand = roundToBits({0, extended}, false, 53, exponent);
    const double magnitude = std::ldexp(double(significand), exponent);
    return negative ? -magnitude : magnitude;
}

// A finite nonzero double as significand (53 bits at most) times 2^exponent.
quint64 decompose(double x, int& exponent) {
    const double fraction = std::frexp(std::fabs(x), &exponent);
    exponent -= 53;
    return quint64(std::ldexp(fraction, 53));
}

} // namespace

double ToDegrees(qint64 value) {
    if (value == 0)
        return 0;
    const bool negative = value < 0;
    const quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    // magnitude * 2^(64 + shift) / 100000, which has at least 110 significant bits.
    const int shift = std::countl_zero(magnitude);
    quint64 remainder = 0;
    const U128 quotient = divide({magnitude << shift, 0}, 100000, remainder);
    return extendedToDouble(quotient, remainder != 0, -64 - shift, negative);
}

qint64 FromDegrees(double degrees) {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    if (std::isnan(degrees) || degrees == 0)
        return 0;
    if (std::isinf(degrees))
        return degrees > 0 ? most : least;
    int exponent = 0;
    const quint64 significand = decompose(degrees, exponent);
    const quint64 product = roundToBits(multiply(significand, 100000), false, 64, exponent);
    // product * 2^exponent, now with at most 64 significant bits; from 2^63 on it saturates.
    if (64 - std::countl_zero(product) + exponent > 63)
        return degrees > 0 ? most : least;
    quint64 integer;
    if (exponent >= 0) {
        integer = product << exponent;
    } else if (-exponent > 64) {
        integer = 0; // below one half
    } else {
        const int drop = -exponent;
        integer = drop == 64 ? 0 : product >> drop;
        const int half = compareWithHalf({0, product}, drop);
        if (half > 0 || (half == 0 && (integer & 1)))
            ++integer;
    }
    // 2^63 - 0.5 rounds to 2^63, which a positive result cannot hold.
    if (integer >> 63)
        return degrees > 0 ? most : least;
    return degrees > 0 ? qint64(integer) : -qint64(integer);
}

double TimesExtendedTenth(double x) {
    if (x == 0 || !std::isfinite(x))
        return x * 0.1;
    int exponent = 0;
    const quint64 significand = decompose(x, exponent);
    // 0.1 with a 64-bit significand: 0xCCCCCCCCCCCCCCCD * 2^-67.
    return extendedToDouble(multiply(significand, 0xCCCCCCCCCCCCCCCDu), false, exponent - 67, x < 0);
}

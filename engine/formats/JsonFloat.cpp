/*
 * Turns a float into JSON text in two stages. The first takes the float and the halfway points to
 * its neighbours, scales all three by one power of ten and cuts decimal digits off the upper bound
 * with integer arithmetic until what is left fits inside the interval. That yields a digit string
 * and a decimal exponent, and the second stage places the point from those two. Sign and zero are
 * dealt with before any digits are made, because the scaling needs a value above zero.
 */
#include "engine/formats/JsonFloat.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

// Grisu2 (Loitsch, "Printing floating-point numbers quickly and accurately with integers", 2010)
// step for step as the JSON library runs it for a float: where two shortest forms are equally
// near, the one it settles on falls out of its 64-bit arithmetic (0.000244140625 prints as
// 0.00024414063, 2097152.75 as 2097152.7), so only the same steps give the same bytes.
namespace {

// Stands for f * 2^e. There is no sign, so differences must be taken from the larger value.
struct DiyFp {
    std::uint64_t f;
    int e;
};

// Both operands must share one exponent and x must not be the smaller, or the unsigned subtraction
// wraps.
DiyFp minus(DiyFp x, DiyFp y) { return {x.f - y.f, x.e}; }

// The upper 64 bits of the product, rounded as the library rounds them.
DiyFp times(DiyFp x, DiyFp y) {
    const std::uint64_t xLo = x.f & 0xFFFFFFFFu, xHi = x.f >> 32;
    const std::uint64_t yLo = y.f & 0xFFFFFFFFu, yHi = y.f >> 32;
    const std::uint64_t p0 = xLo * yLo, p1 = xLo * yHi, p2 = xHi * yLo, p3 = xHi * yHi;
    std::uint64_t q = (p0 >> 32) + (p1 & 0xFFFFFFFFu) + (p2 & 0xFFFFFFFFu);
    // Half of the lowest kept bit, so the final shift by 32 rounds instead of truncating.
    q += std::uint64_t{1} << 31;
    return {p3 + (p2 >> 32) + (p1 >> 32) + (q >> 32), x.e + y.e + 64};
}

// Moves the top set bit to bit 63. x.f must not be zero, since that would ask for a shift by 64.
DiyFp normalized(DiyFp x) {
    const int shift = std::countl_zero(x.f);
    return {x.f << shift, x.e - shift};
}

struct CachedPower {
    std::uint64_t f;
    int e;
    int k;
};
// 10^k for k = -44, -36, ... 60 as 64-bit significands rounded to nearest: the stretch of the
// library's table (from 10^-300 in steps of 8) that floats reach.
constexpr int FirstCachedIndex = 32;
constexpr CachedPower CachedPowers[] = {
    {0xE45C10C42A2B3B06, -210, -44}, {0xAA242499697392D3, -183, -36}, {0xFD87B5F28300CA0E, -157, -28},
    {0xBCE5086492111AEB, -130, -20}, {0x8CBCCC096F5088CC, -103, -12}, {0xD1B71758E219652C, -77, -4},
    {0x9C40000000000000, -50, 4},    {0xE8D4A51000000000, -24, 12},   {0xAD78EBC5AC620000, 3, 20},
    {0x813F3978F8940984, 30, 28},    {0xC097CE7BC90715B3, 56, 36},    {0x8F7E32CE7BEA5C70, 83, 44},
    {0xD5D238A4ABE98068, 109, 52},   {0x9F4F2726179A2245, 136, 60},
};

// The cached power that brings a binary exponent e into [-60, -32].
CachedPower cachedPowerFor(int e) {
    // 78913 / 2^18 approximates log10(2), so k is f binary places turned into decimal ones,
    // rounded up. For 1.0f, e is -63: f = 2, k = 1, index = 38, which picks 10^4 with exponent
    // -50, and the product ends at -63 - 50 + 64 = -49.
    const int f = -60 - e - 1;
    const int k = (f * 78913) / (1 << 18) + (f > 0 ? 1 : 0);
    const int index = (300 + k + 7) / 8;
    return CachedPowers[index - FirstCachedIndex];
}

// Counts the decimal digits of n and leaves the matching power in pow10: 10000 gives 5 and 10000,
// while 0 gives 1 and 1.
int largestPow10(std::uint32_t n, std::uint32_t& pow10) {
    int digits = 10;
    pow10 = 1000000000;
    while (digits > 1 && n < pow10) {
        pow10 /= 10;
        --digits;
    }
    return digits;
}

// rest is how far the written digits lie below the upper bound, dist how far w does. The last
// digit is lowered while that stays within delta and brings the number nearer to w; the strict
// comparison leaves a tie at the larger number.
void roundTowards(char* buf, int len, std::uint64_t dist, std::uint64_t delta, std::uint64_t rest, std::uint64_t tenK) {
    while (rest < dist && delta - rest >= tenK && (rest + tenK < dist || dist - rest > rest + tenK - dist)) {
        --buf[len - 1];
        rest += tenK;
    }
}

void generateDigits(char* buffer, int& length, int& exponent, DiyFp mMinus, DiyFp w, DiyFp mPlus) {
    std::uint64_t delta = minus(mPlus, mMinus).f;
    std::uint64_t dist = minus(mPlus, w).f;
    // Splits mPlus at its binary point. With the exponent in [-60, -32] the whole part fits 32
    // bits, and the fraction stays below 2^60, so multiplying it by 10 cannot overflow.
    const DiyFp one{std::uint64_t{1} << -mPlus.e, mPlus.e};
    auto p1 = static_cast<std::uint32_t>(mPlus.f >> -one.e);
    std::uint64_t p2 = mPlus.f & (one.f - 1);
    std::uint32_t pow10 = 0;
    int n = largestPow10(p1, pow10);
    while (n > 0) {
        buffer[length++] = static_cast<char>('0' + p1 / pow10);
        p1 %= pow10;
        --n;
        const std::uint64_t rest = (std::uint64_t{p1} << -one.e) + p2;
        if (rest <= delta) {
            exponent += n;
            roundTowards(buffer, length, dist, delta, rest, std::uint64_t{pow10} << -one.e);
            return;
        }
        pow10 /= 10;
    }
    int m = 0;
    for (;;) {
        p2 *= 10;
        buffer[length++] = static_cast<char>('0' + (p2 >> -one.e));
        p2 &= one.f - 1;
        ++m;
        // The bounds grow with p2, so all three stay in the same unit.
        delta *= 10;
        dist *= 10;
        if (p2 <= delta) break;
    }
    exponent -= m;
    roundTowards(buffer, length, dist, delta, p2, one.f);
}

// v > 0 as digits * 10^exponent.
void shortestDigits(char* buffer, int& length, int& exponent, float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const std::uint64_t fraction = bits & 0x7FFFFFu;
    const int biased = static_cast<int>(bits >> 23);
    const DiyFp x = biased == 0 ? DiyFp{fraction, -149} : DiyFp{fraction + 0x800000u, biased - 150};
    // Just above a power of two the floats are twice as far apart as just below it, so the lower
    // halfway point is closer. The smallest normal exponent is left out, as the spacing below it
    // is the same.
    const bool lowerCloser = fraction == 0 && biased > 1;
    const DiyFp plus{2 * x.f + 1, x.e - 1};
    const DiyFp minusB = lowerCloser ? DiyFp{4 * x.f - 1, x.e - 2} : DiyFp{2 * x.f - 1, x.e - 1};
    const DiyFp wPlus = normalized(plus);
    const DiyFp wMinus{minusB.f << (minusB.e - wPlus.e), wPlus.e};
    const DiyFp w = normalized(x);

    const CachedPower cached = cachedPowerFor(wPlus.e);
    const DiyFp c{cached.f, cached.e};
    const DiyFp scaledW = times(w, c);
    const DiyFp scaledMinus = times(wMinus, c);
    const DiyFp scaledPlus = times(wPlus, c);
    // The digits will describe v * 10^k, so the exponent starts by undoing that factor.
    exponent = -cached.k;
    length = 0;
    // The scaled bounds are rounded products; moving each inward by one unit keeps the digits
    // inside the true interval.
    generateDigits(buffer, length, exponent, {scaledMinus.f + 1, scaledMinus.e}, scaledW,
                   {scaledPlus.f - 1, scaledPlus.e});
}

char* writeExponent(char* out, int e) {
    *out++ = e < 0 ? '-' : '+';
    if (e < 0) e = -e;
    if (e >= 100) *out++ = static_cast<char>('0' + e / 100);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
}
}  // namespace

char* writeJsonFloat(char* out, float v) {
    // Tests the sign bit, not v < 0, so negative zero prints as "-0.0".
    if (std::signbit(v)) {
        *out++ = '-';
        v = -v;
    }
    if (v == 0) {
        std::memcpy(out, "0.0", 3);
        return out + 3;
    }
    char digits[16];
    int k = 0, exponent = 0;
    shortestDigits(digits, k, exponent, v);
    // 12.5 has digits "125" and exponent -1, so n = 2; 100 has "1" and 2, so n = 3.
    const int n = k + exponent;  // where the point falls, counted in digits
    if (k <= n && n <= 6) {
        std::memcpy(out, digits, static_cast<std::size_t>(k));
        std::memset(out + k, '0', static_cast<std::size_t>(n - k));
        std::memcpy(out + n, ".0", 2);
        return out + n + 2;
    }
    if (0 < n && n <= 6) {
        std::memcpy(out, digits, static_cast<std::size_t>(n));
        out[n] = '.';
        std::memcpy(out + n + 1, digits + n, static_cast<std::size_t>(k - n));
        return out + k + 1;
    }
    // 0.001 has n = -2, which puts two zeros between the point and the digit.
    if (-4 < n && n <= 0) {
        out[0] = '0';
        out[1] = '.';
        std::memset(out + 2, '0', static_cast<std::size_t>(-n));
        std::memcpy(out + 2 - n, digits, static_cast<std::size_t>(k));
        return out + 2 - n + k;
    }
    *out++ = digits[0];
    if (k > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<std::size_t>(k - 1));
        out += k - 1;
    }
    *out++ = 'e';
    // One digit stands before the point, so the printed exponent is n - 1: for 1e-05, n is -4.
    return writeExponent(out, n - 1);
}

}  // namespace engine

#include "script/ProtocolNumbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace Marrowvane
{

namespace
{

using ProtocolNumbersDetail::IsDigit;

// Half a 24-bit step below the smallest normal float (the step there is
// 2^-150): a number below it rounds, to 24 bits, under the normal range.
constexpr double kTinyBelow = static_cast<double>(std::numeric_limits<float>::min()) - 0x1p-151;

bool IsHexDigit(char c)
{
    return IsDigit(c) || static_cast<unsigned char>((c | 0x20) - 'a') < 6;
}

int HexValue(char c)
{
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Reads [sign]digits at p, up to end, into a value that saturates far past
// any exponent a float can meet.
std::int64_t ReadExponent(const char* p, const char* end)
{
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
    std::int64_t exponent = 0;
    for (; p < end && IsDigit(*p); ++p)
    {
        exponent = std::min(exponent * 10 + (*p - '0'), kSaturation);
    }
    return negative ? -exponent : exponent;
}

// The significant digits of a number written as digits[.digits][e...] in
// base 10 or 16, and the place of the first and the last of them: the
// weight, in powers of the base, of the first nonzero digit and of the last.
// A number of zeros only has no first digit (found false).
struct Significand
{
    const char* begin = nullptr; // first nonzero digit
    const char* last = nullptr;  // last nonzero digit
    std::int64_t firstWeight = 0;
    std::int64_t lastWeight = 0;
    bool found = false;
};

// text is the whole number as read; exponentMark is 'e' or 'p'; a 'p'
// exponent counts powers of two, which the caller takes apart itself.
Significand FindSignificand(const char* p, const char* end, char exponentMark, bool hex,
                            std::int64_t& exponent)
{
    Significand digits;
    std::int64_t integerDigits = 0;
    bool afterPoint = false;
    std::int64_t index = 0;
    std::int64_t firstIndex = 0;
    std::int64_t lastIndex = 0;
    for (; p < end; ++p)
    {
        if (*p == '.')
        {
            afterPoint = true;
            continue;
        }
        if (!(hex ? IsHexDigit(*p) : IsDigit(*p)))
        {
            break;
        }
        if (*p != '0')
        {
            if (!digits.found)
            {
                digits.begin = p;
                firstIndex = index;
                digits.found = true;
            }
            digits.last = p;
            lastIndex = index;
        }
        integerDigits += afterPoint ? 0 : 1;
        ++index;
    }
    exponent = p < end && (*p | 0x20) == exponentMark ? ReadExponent(p + 1, end) : 0;
    digits.firstWeight = integerDigits - 1 - firstIndex;
    digits.lastWeight = integerDigits - 1 - lastIndex;
    return digits;
}

// The sign of |number| - exact, for a decimal number in [begin, end) and an
// exact of at most 151 binary places, whose decimal expansion is exact at
// 151 decimals.
int CompareDecimal(const char* begin, const char* end, double exact)
{
    std::int64_t exponent = 0;
    const Significand written = FindSignificand(begin, end, 'e', false, exponent);
    char expansion[200];
    const auto converted =
        std::to_chars(expansion, expansion + sizeof expansion, exact, std::chars_format::fixed, 151);
    std::int64_t none = 0;
    const Significand target = FindSignificand(expansion, converted.ptr, 'e', false, none);
    if (!written.found)
    {
        return -1;
    }
    const std::int64_t weight = written.firstWeight + exponent;
    if (weight != target.firstWeight)
    {
        return weight < target.firstWeight ? -1 : 1;
    }
    // Digit by digit from the same place; '.' may sit among either's.
    const char* a = written.begin;
    const char* b = target.begin;
    for (;;)
    {
        a += *a == '.' ? 1 : 0;
        b += *b == '.' ? 1 : 0;
        if (*a != *b)
        {
            return *a < *b ? -1 : 1;
        }
        if (a == written.last || b == target.last)
        {
            return a == written.last ? (b == target.last ? 0 : -1) : 1;
        }
        ++a;
        ++b;
    }
}

// The same for a hexadecimal number (after its "0x"), bit by bit.
int CompareHex(const char* begin, const char* end, double exact)
{
    std::int64_t exponent = 0;
    const Significand written = FindSignificand(begin, end, 'p', true, exponent);
    if (!written.found)
    {
        return -1;
    }
    int targetExponent = 0;
    const double fraction = std::frexp(exact, &targetExponent);
    constexpr int kBits = std::numeric_limits<double>::digits;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kBits));
    const unsigned firstDigit = static_cast<unsigned>(HexValue(*written.begin));
    const std::int64_t top = 4 * written.firstWeight + std::bit_width(firstDigit) - 1 + exponent;
    if (top != targetExponent - 1)
    {
        return top < targetExponent - 1 ? -1 : 1;
    }
    int targetBit = kBits - 1; // below 0 the target's bits are zeros
    int digitBit = std::bit_width(firstDigit) - 1;
    for (const char* p = written.begin;; ++p)
    {
        if (*p == '.')
        {
            continue;
        }
        const unsigned digit = static_cast<unsigned>(HexValue(*p));
        for (; digitBit >= 0; --digitBit, --targetBit)
        {
            const unsigned mine = (digit >> digitBit) & 1u;
            const unsigned theirs = targetBit >= 0 ? static_cast<unsigned>(mantissa >> targetBit) & 1u : 0u;
            if (mine != theirs)
            {
                return mine < theirs ? -1 : 1;
            }
        }
        digitBit = 3;
        if (p == written.last)
        {
            // Zeros from here on: equal unless the target has more bits.
            const bool targetHasMore =
                targetBit >= 0 && (mantissa & ((std::uint64_t{2} << targetBit) - 1)) != 0;
            return targetHasMore ? -1 : 0;
        }
    }
}

// A hexadecimal number (after its "0x") whose 24-bit rounding lies below the
// smallest normal float, rounded as the C library rounds it: to a multiple of
// the smallest subnormal, half to even, but with the number's 25th
// significant bit left out, which the C library reads and then loses (so
// 0x1.000001p-127 reads as exact and 0x1.000003p-127 as a tie). exact says
// whether nothing was lost.
float RoundTinyHex(const Significand& written, std::int64_t exponent, bool& exact)
{
    constexpr std::int64_t kLowest =
        std::numeric_limits<float>::min_exponent - std::numeric_limits<float>::digits;
    constexpr std::int64_t kLostBit = std::numeric_limits<float>::digits;
    const unsigned firstDigit = static_cast<unsigned>(HexValue(*written.begin));
    std::int64_t position = 4 * written.firstWeight + std::bit_width(firstDigit) - 1 + exponent;
    const std::int64_t top = position;
    std::uint32_t multiple = 0; // of the smallest subnormal
    bool half = false;
    bool below = false;
    int digitBit = std::bit_width(firstDigit) - 1;
    for (const char* p = written.begin; p <= written.last; ++p)
    {
        if (*p == '.')
        {
            continue;
        }
        const unsigned digit = static_cast<unsigned>(HexValue(*p));
        for (; digitBit >= 0; --digitBit, --position)
        {
            const bool bit = ((digit >> digitBit) & 1u) != 0;
            if (top - position == kLostBit)
            {
                continue;
            }
            if (position >= kLowest)
            {
                multiple |= static_cast<std::uint32_t>(bit) << (position - kLowest);
            }
            else if (position == kLowest - 1)
            {
                half = bit;
            }
            else
            {
                below = below || bit;
            }
        }
        digitBit = 3;
    }
    exact = !half && !below;
    if (half && (below || (multiple & 1u) != 0))
    {
        ++multiple;
    }
    return std::ldexp(static_cast<float>(multiple), static_cast<int>(kLowest));
}

// The C library's underflow, from the number's text and what from_chars made
// of it: the result is inexact and the number, rounded to a float's 24 bits
// with no limit on its exponent, is below the smallest normal float. Such a
// number rounds to a subnormal or, just below the normal range, up to the
// smallest normal float itself.
bool UnderflowsDecimal(const char* begin, const char* end, float result)
{
    const float magnitude = std::fabs(result);
    if (std::fpclassify(result) == FP_SUBNORMAL)
    {
        return CompareDecimal(begin, end, static_cast<double>(magnitude)) != 0;
    }
    return magnitude == std::numeric_limits<float>::min() && CompareDecimal(begin, end, kTinyBelow) < 0;
}

// The C library's NaN payload of "nan(chars)": chars read as strtoull reads
// them in base 0 (decimal, 0 octal, 0x hexadecimal), put into the mantissa
// below the quiet bit when they read whole; otherwise the plain quiet NaN.
// Digits past 64 bits leave strtoull's ERANGE behind, whether or not they
// are all the chars, so strtof reports them as out of range: false, as for
// any field out of range.
bool NanWithPayload(std::string_view chars, float& nan)
{
    const char* p = chars.data();
    const char* const end = p + chars.size();
    int base = 10;
    if (p < end && *p == '0')
    {
        base = 8;
        if (end - p > 2 && (p[1] | 0x20) == 'x' && IsHexDigit(p[2]))
        {
            base = 16;
            p += 2;
        }
    }
    std::uint64_t payload = 0;
    if (p < end)
    {
        const auto read = std::from_chars(p, end, payload, base);
        if (read.ec == std::errc::result_out_of_range)
        {
            return false;
        }
        if (read.ptr != end)
        {
            return true;
        }
    }
    constexpr std::uint32_t kPayloadBits = (std::uint32_t{1} << 22) - 1;
    std::uint32_t bits = std::bit_cast<std::uint32_t>(nan);
    bits = (bits & ~kPayloadBits) | (static_cast<std::uint32_t>(payload) & kPayloadBits);
    nan = std::bit_cast<float>(bits);
    return true;
}

// The digits of a hexadecimal number after its "0x", as strtof reads them.
// Without a hexadecimal digit, before or just after its point, the number is
// the "0" before the 'x'.
bool ParseHexadecimal(const char* digits, const char* end, float& result)
{
    const bool hasDigit = digits < end && (IsHexDigit(digits[0]) ||
                                           (digits[0] == '.' && end - digits > 1 && IsHexDigit(digits[1])));
    if (!hasDigit)
    {
        result = 0.0f;
        return true;
    }
    // The number's extent as the C library reads it: from_chars also takes
    // "p+-3" as an exponent, which strtof does not.
    const char* numberEnd = digits;
    bool point = false;
    while (numberEnd < end && (IsHexDigit(*numberEnd) || (*numberEnd == '.' && !point)))
    {
        point = point || *numberEnd == '.';
        ++numberEnd;
    }
    if (numberEnd < end && (*numberEnd | 0x20) == 'p')
    {
        const char* power = numberEnd + 1;
        power += power < end && (*power == '+' || *power == '-') ? 1 : 0;
        if (power < end && IsDigit(*power))
        {
            numberEnd = power;
            while (numberEnd < end && IsDigit(*numberEnd))
            {
                ++numberEnd;
            }
        }
    }
    std::int64_t exponent = 0;
    const Significand written = FindSignificand(digits, numberEnd, 'p', true, exponent);
    if (written.found && CompareHex(digits, numberEnd, kTinyBelow) < 0)
    {
        // Below the normal range: the C library's underflow when anything
        // is lost.
        bool exact = false;
        result = RoundTinyHex(written, exponent, exact);
        return exact;
    }
    return std::from_chars(digits, numberEnd, result, std::chars_format::hex).ec == std::errc();
}

} // namespace

bool ProtocolNumbersDetail::ParseFloatGeneral(std::string_view field, float& value)
{
    const char* p = field.data();
    const char* const end = p + field.size();
    const bool negative = ReadSign(p, end);
    // from_chars takes a '-' of its own, which a field may not add to its sign.
    if (p < end && (*p == '+' || *p == '-'))
    {
        return false;
    }
    float result = 0.0f;
    if (end - p > 1 && p[0] == '0' && (p[1] | 0x20) == 'x')
    {
        if (!ParseHexadecimal(p + 2, end, result))
        {
            return false;
        }
    }
    else
    {
        const auto read = std::from_chars(p, end, result, std::chars_format::general);
        if (read.ec != std::errc())
        {
            return false;
        }
        if (std::isnan(result))
        {
            // "nan" alone is 3 characters; more is "nan(chars)".
            if (read.ptr - p > 3 &&
                !NanWithPayload(std::string_view(p + 4, static_cast<std::size_t>(read.ptr - p - 5)), result))
            {
                return false;
            }
        }
        else if (UnderflowsDecimal(p, read.ptr, result))
        {
            // The C library's underflow: a result below the normal range
            // that is not exact.
            return false;
        }
    }
    value = negative ? -result : result;
    return true;
}

void AppendDefaultNotation(std::string& text, float value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
    text.append(digits, result.ptr);
}

void AppendShortestNotation(std::string& text, float value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

void AppendDecimal(std::string& text, std::int32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

std::string FormatFixedSixDecimals(float value)
{
    // Up to 39 integer digits for FLT_MAX, the point and six decimals.
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    return std::string(digits, result.ptr);
}

} // namespace Marrowvane

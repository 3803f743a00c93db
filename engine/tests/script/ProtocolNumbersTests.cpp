/*
 * Tests the protocol's number readers and writers against the C library. ParseFloatField must
 * agree bit for bit with strtof, and ParseIntField with base-10 strtol limited to 32 bits; on
 * failure neither may touch its output. AppendDefaultNotation must match an ostream's default
 * float output, and FormatFixedSixDecimals must match printf's %f. ReferenceFloat and ReferenceInt
 * define the expected answers, ExpectSameAsStrtof compares one field, and the tests feed it
 * hand-picked edge cases, very long fields and seeded random fields. Float cases that depend on
 * subnormal rounding or NaN payloads run only where the C library is glibc.
 */
#include "script/ProtocolNumbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace Marrowvane
{
namespace
{

// What the protocol means by a float field: strtof, with no conversion or
// ERANGE as failure.
std::optional<float> ReferenceFloat(const std::string& text)
{
    // errno must be cleared first, because strtof only sets it on a range error and never resets
    // an older value.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Nothing consumed means no number. ERANGE marks both overflow and underflow, so "1e39" and
    // "1e-50" fail but "0e-999" does not. Trailing text is not checked, so "12.5px" reads as 12.5.
    if (end == text.c_str() || errno == ERANGE)
    {
        return std::nullopt;
    }
    return value;
}

// And by an integer field: strtol in base 10, within 32 bits.
std::optional<std::int32_t> ReferenceInt(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // long may be 64 bits, and then this range check is what rejects "2147483648" and
    // "4294967296"; where long is 32 bits, strtol itself reports ERANGE for them.
    if (end == text.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The reference above is the GNU C library's strtof, whose reading the
// protocol keeps on every platform (the reader is the same code everywhere).
// Another C library (msvcrt, on Windows) rounds below the normal range and
// reads NaN payloads its own way, so there the cases at those edges have no
// reference to compare with.
#ifdef __GLIBC__
constexpr bool kReferenceIsGlibc = true;
#else
constexpr bool kReferenceIsGlibc = false;
#endif

// Copies the float's bytes so the exact pattern can be compared: NaN never equals itself under ==,
// and 0.0f == -0.0f, so only the bits tell "-0" and NaN payloads apart.
std::uint32_t Bits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void ExpectSameAsStrtof(const std::string& text)
{
    const std::optional<float> expected = ReferenceFloat(text);
    // The sentinel shows whether a failed parse wrote to the output.
    float value = 42.0f;
    const bool parsed = ParseFloatField(text, value);
    // ASSERT ends this helper when success differs, since the value check below would otherwise
    // dereference an empty optional.
    ASSERT_EQ(parsed, expected.has_value()) << "field [" << text << "]";
    if (!parsed)
    {
        EXPECT_EQ(value, 42.0f) << "a failed parse leaves the value alone: [" << text << "]";
        return;
    }
    // Bit for bit, a NaN's sign and payload included.
    EXPECT_EQ(Bits(value), Bits(*expected))
        << "field [" << text << "] gave " << value << ", strtof " << *expected;
}

TEST(ProtocolNumbers, FloatFieldsReadAsStrtofReadsThem)
{
    if (!kReferenceIsGlibc)
    {
        GTEST_SKIP() << "the reference for subnormal and NaN fields is the GNU C library's strtof";
    }
    // Many cases are prefixes that strtof accepts and then stops at, and only the part before the
    // stop counts: "1e" reads as 1 and "0x" reads as 0. The rest sit on the edges of float range
    // and of rounding.
    const char* const cases[] = {
        // the protocol's own examples
        "12.5px",
        " 3",
        "10",
        "0",
        "255",
        "-1",
        // signs, points, white space of the C locale
        "+12",
        "-0",
        "+0",
        "-0.0",
        ".5",
        "+.5",
        "-.5",
        "5.",
        ".",
        "",
        "-",
        "+",
        "+-1",
        "- 1",
        " \t\n\v\f\r7",
        " \r1.5",
        "1.5\r",
        "1,5",
        "1_000",
        "2.5.3",
        "0000000000000000000001.5",
        "1.00000000000000000000",
        // exponents
        "e5",
        "1e5",
        "1E-3",
        "1e",
        "1e+",
        "1e-",
        "4.2e1",
        "-.5e-3",
        "1.5e3x",
        "1e0",
        "7E+2",
        // hexadecimal, inf, nan
        "0x10",
        "0x1p3",
        "0X1P-2",
        "0x",
        "0xg",
        "-0x1.8p1",
        "0x.8",
        "inf",
        "-INF",
        "infinity",
        "Infinity",
        "infinit",
        "nan",
        "-nan",
        "NaN(123)",
        "nan(",
        "nanx",
        // range: overflow and underflow fail, exact zero does not
        "1e39",
        "-1e39",
        "3.4028235e38",
        "3.4028236e38",
        "3.40282357e38",
        "1e-39",
        "1e-45",
        "1e-46",
        "1e-50",
        "0e-999",
        "0e999",
        "1.17549435e-38",
        "1.1754942e-38",
        "0x1p-149",
        "0x1p-150",
        "0x1.8p-149",
        // just below the normal range: rounded to 24 bits, under it or not
        "1.1754942899965542e-38",
        "1.17549431e-38",
        "1.1754943157898259e-38",
        "0x1.fffffep-127",
        "0x1.fffffe00001p-127",
        "0x1.fffffdfffffp-127",
        "0x1.fffffcp-127",
        "0x1.ffffffp-127",
        "0x1.000001p-127",
        "0x1.000003p-127",
        "0x1.0000031p-127",
        "0x1.f9052dp-127",
        "0x8.000018p-130",
        "0x1.000001p-149",
        "0x1.0000008p-149",
        "1."
        "4012984643248170709237295832899161312802619418765157717570682838897910826858606014866381883621215820"
        "3125e-45",
        "1."
        "4012984643248170709237295832899161312802619418765157717570682838897910826858606014866381883621215820"
        "31251e-45",
        // hexadecimal exponents and digits as the C library reads them
        "0x1p+-3",
        "0x1p-+3",
        "0x1P+3",
        "0x-1",
        "0x+1",
        "0x.p1",
        "0xinf",
        "0x1.8",
        "0x1.8.8",
        "0x1p",
        "0xFFFFFFp104",
        "0xFFFFFFp105",
        "0x0.0000000000000000000000000001p-40",
        // NaN payloads
        "nan()",
        "nan(7)",
        "-nan(7)",
        "nan(0x3f)",
        "nan(017)",
        "nan(08)",
        "nan(0x)",
        "nan(abc)",
        "nan(_1)",
        "nan(1 2)",
        "nan(4194305)",
        "nan(99999999999999999999999)",
        "nan(99999999999999999999999x)",
        "nan(0xfffffffffffffffffff_)",
        "nan(077777777777777777777777777)",
        "nan(0999999999999999999999999)",
        "nan(0xg9999999999999999999999)",
        // rounding at the edge of the fast path
        "16777216",
        "16777217",
        "16777218",
        "16777219",
        "99999999",
        "999999999",
        "0.1",
        "0.2",
        "0.3",
        "0.0166667",
        "0.016666668",
        "123456.7",
        "1234567.8",
        "12345678.9",
        "0.00000000001",
        "0.0000000001",
        "0.000000001",
        "1234567890",
        "0.1234567890123",
        "3.14159265358979323846",
        "1.0000001",
        "1.00000005",
        "1.000000059604644775390625",
        "1.00000005960464477539062500001",
        "8388608.5",
        "8388609.5",
        "0.5000000000",
        "0.50000000000",
        "0.00000001",
        "0.000000012345678",
        "7.038531e-26",
    };
    for (const char* text : cases)
    {
        ExpectSameAsStrtof(text);
    }
}

TEST(ProtocolNumbers, LongFloatFieldsAlsoMatchStrtof)
{
    // Very long fields: 1e-401 underflows and fails, 300 nines overflow and fail, the third rounds
    // to 1, and the last reads as 0.01 after a thousand zeros before its exponent.
    ExpectSameAsStrtof("0." + std::string(400, '0') + "1");
    ExpectSameAsStrtof(std::string(300, '9'));
    ExpectSameAsStrtof("1." + std::string(300, '0') + "1");
    ExpectSameAsStrtof(std::string(200, ' ') + "2.5");
    ExpectSameAsStrtof("0.1" + std::string(1000, '0') + "e-1");
}

TEST(ProtocolNumbers, RandomDecimalFieldsMatchStrtof)
{
    // A fixed seed makes every run check the same fields, so any failure can be repeated.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> digitCount(1, 12);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> choice(0, 9);
    for (int i = 0; i < 200000; ++i)
    {
        std::string text;
        if (choice(random) == 0)
        {
            text += choice(random) < 5 ? '-' : '+';
        }
        // digitCount gives 1 to 12, so there are -2 to 9 integer digits. Three of its twelve
        // values give none, which yields fields such as ".5", "." or an empty string.
        const int integerDigits = digitCount(random) - 3;
        for (int d = 0; d < integerDigits; ++d)
        {
            text += static_cast<char>('0' + digit(random));
        }
        // A point follows in 7 of 10 draws, with 1 to 12 fraction digits after it.
        if (choice(random) < 7)
        {
            text += '.';
            const int fractionDigits = digitCount(random);
            for (int d = 0; d < fractionDigits; ++d)
            {
                text += static_cast<char>('0' + digit(random));
            }
        }
        if (choice(random) == 0)
        {
            // choice * 9 - 40 picks exponents from -40 to 41 in steps of 9: 0 gives e-40, below
            // the smallest normal float, and 9 gives e41, above the largest.
            text += "e" + std::to_string(choice(random) * 9 - 40);
        }
        ExpectSameAsStrtof(text);
        // Stops at the first failing field, so one bug does not flood the log with up to 200000
        // reports.
        if (HasFailure())
        {
            return;
        }
    }
}

// Fields made of the characters numbers are written with, at random, and
// numbers written near the ends of the float range in decimal and in
// hexadecimal.
TEST(ProtocolNumbers, RandomFieldsNearTheEdgesMatchStrtof)
{
    if (!kReferenceIsGlibc)
    {
        GTEST_SKIP() << "the reference for subnormal and NaN fields is the GNU C library's strtof";
    }
    std::mt19937 random(20261212u);
    // Digits, signs, points, exponent and hex letters, the letters of inf and nan, parentheses and
    // a blank, so random strings hit partial keywords and broken prefixes.
    const std::string alphabet = "0123456789.eE+-xXpPabcdfinIN() ";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    // Taken as float bits, 1 to 0x01000000 covers the positive subnormals and the lowest normals.
    // Adding 0x7e800000 on every fourth pass moves them to the top of the range, up to 0x7f800000,
    // which is infinity.
    std::uniform_int_distribution<std::uint32_t> bits(1, 0x01000000u);
    std::uniform_int_distribution<int> precision(0, 12);
    std::uniform_int_distribution<int> nudge(-1000, 1000);
    for (int i = 0; i < 100000 && !HasFailure(); ++i)
    {
        std::string text;
        for (int n = length(random); n > 0; --n)
        {
            text += alphabet[letter(random)];
        }
        ExpectSameAsStrtof(text);

        // Subnormals and the smallest normals, or the largest floats.
        std::uint32_t pattern = bits(random);
        if (i % 4 == 0)
        {
            pattern += 0x7e800000u;
        }
        float value = 0.0f;
        std::memcpy(&value, &pattern, sizeof value);
        // The nudge scales the value by at most one part in a million either way, so the written
        // number lands near a float rather than on it.
        const double near = static_cast<double>(value) * (1.0 + nudge(random) * 1e-9);
        char written[64];
        // Written with 0 to 12 digits after the point in %e and %a, and with 17 significant digits
        // in %g, enough to round-trip a double.
        std::snprintf(written, sizeof written, "%.*e", precision(random), near);
        ExpectSameAsStrtof(written);
        std::snprintf(written, sizeof written, "%.*a", precision(random), near);
        ExpectSameAsStrtof(written);
        std::snprintf(written, sizeof written, "%.17g", near);
        ExpectSameAsStrtof(written);

        // Hexadecimal subnormals of up to 10 digits.
        std::snprintf(written, sizeof written, "0x%x.%xp-%d", static_cast<unsigned>(pattern % 16),
                      pattern >> (pattern % 8), 120 + static_cast<int>(pattern % 35));
        ExpectSameAsStrtof(written);
    }
}

TEST(ProtocolNumbers, IntegerFieldsReadAsStrtolReadsThem)
{
    // Besides the 32-bit edges, these check that strtol keeps the digits before a point, letter or
    // exponent ("3.7" and "1e3" give 3 and 1). In base 10, "0x10" reads as 0, and a sign without a
    // digit after it is no number.
    const char* const cases[] = {
        "3.7",
        "+12",
        "0x10",
        "-1",
        "300",
        "256",
        "0",
        "-0",
        "00012",
        " \t42",
        "42abc",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "4294967296",
        "99999999999999999999",
        "-99999999999999999999",
        "",
        " ",
        "+",
        "-",
        "a",
        "+-3",
        "- 3",
        "\r5",
        "5\r",
        "1e3",
        "\xef\xbc\x90",
    };
    for (const char* text : cases)
    {
        const std::optional<std::int32_t> expected = ReferenceInt(text);
        // The sentinel shows whether a failed parse left the output alone.
        std::int32_t value = 77;
        const bool parsed = ParseIntField(text, value);
        ASSERT_EQ(parsed, expected.has_value()) << "field [" << text << "]";
        // On success the value must equal the reference; on failure it must still be 77.
        EXPECT_EQ(value, parsed ? *expected : 77) << "field [" << text << "]";
    }
}

TEST(ProtocolNumbers, FieldsEndAtTheirViewNotAtTheLine)
{
    // A field is a view into a longer line: the digits after it are not its.
    const std::string line = "12|34";
    float number = 0.0f;
    std::int32_t integer = 0;
    // Two characters of "12|34" must read as 12, not 1234, so the reader must stop at the view's
    // end and not at the end of the line's buffer.
    ASSERT_TRUE(ParseFloatField(std::string_view(line).substr(0, 2), number));
    EXPECT_EQ(number, 12.0f);
    // One character gives 1, so the integer reader keeps to the length as well.
    ASSERT_TRUE(ParseIntField(std::string_view(line).substr(0, 1), integer));
    EXPECT_EQ(integer, 1);
    // And the slow path copies only the field too.
    ASSERT_TRUE(ParseFloatField(std::string_view("1e5|1").substr(0, 2), number));
    EXPECT_EQ(number, 1.0f);
}

TEST(ProtocolNumbers, DefaultNotationIsThatOfAStream)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Streams default to six significant digits: 1234567 becomes 1.23457e+06, and 0.00001 takes
    // exponent form because its decimal exponent, -5, is below -4.
    const Case examples[] = {
        {0.016666668f, "0.0166667"},
        {0.05f, "0.05"},
        {0.0f, "0"},
        {0.00001f, "1e-05"},
        {1.0f / 60.0f, "0.0166667"},
        {100.0f, "100"},
        {123456.0f, "123456"},
        {1234567.0f, "1.23457e+06"},
        {-0.5f, "-0.5"},
    };
    for (const Case& example : examples)
    {
        std::string text;
        AppendDefaultNotation(text, example.value);
        EXPECT_EQ(text, example.text);
    }

    std::mt19937 random(7u);
    // With default bounds the distribution spans every 32-bit pattern, so zeros, subnormals,
    // infinities and every exponent are drawn.
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i)
    {
        std::uint32_t pattern = bits(random);
        float value = 0.0f;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isnan(value))
        {
            continue;
        }
        std::ostringstream stream;
        stream << value;
        std::string text;
        AppendDefaultNotation(text, value);
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(text, stream.str());
    }
}

TEST(ProtocolNumbers, FixedNotationIsThatOfPercentF)
{
    // %f rounds to six places: 1/60 = 0.0166666… becomes 0.016667.
    EXPECT_EQ(FormatFixedSixDecimals(1.0f / 60.0f), "0.016667");
    EXPECT_EQ(FormatFixedSixDecimals(0.0f), "0.000000");
    EXPECT_EQ(FormatFixedSixDecimals(-2.5f), "-2.500000");
    // Rounding at the sixth place, where 0.0000005f and 0.0000015f are not exact in binary; the
    // largest float, with its 39 integer digits; and a large negative. Each is checked against
    // snprintf of the value as a double.
    const float values[] = {1e-7f, 0.0000005f, 0.0000015f, 123.456f, 3.4028235e38f, -1e20f, 640.0f};
    for (const float value : values)
    {
        char expected[128];
        std::snprintf(expected, sizeof expected, "%f", static_cast<double>(value));
        EXPECT_EQ(FormatFixedSixDecimals(value), expected);
    }
}

} // namespace
} // namespace Marrowvane

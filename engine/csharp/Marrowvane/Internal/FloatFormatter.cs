using System;
using System.Buffers.Binary;
using System.Globalization;
using System.Numerics;

namespace Marrowvane;

// Writes a float as the shortest decimal text that reads back as the same float,
// in the invariant culture: the text float.ToString(CultureInfo.InvariantCulture)
// gives, several times faster for the values games draw with. Whole numbers
// below 2^24 and fractions from 0.001 up are written here with integer
// arithmetic and few branches (a frame of moving sprites makes their outcomes
// random); everything else (tiny and huge values, NaN, infinities) goes to the
// framework's formatter.
internal static class FloatFormatter
{
    // The destination's room: the text, and the bytes past it that the
    // eight-byte stores below may overwrite.
    public const int MaxLength = 32;

    private const int MantissaBits = 23;
    private const int MantissaMask = (1 << MantissaBits) - 1;
    private const int ShiftBias = 150;              // value = mantissa / 2^(150 - biased exponent)
    private const int LastWholeShift = 23;          // below 2^24 every whole float is exact
    private const int FractionLowBits = 0x3a83126f; // 0.001f: from here on the text needs no exponent
    private const ulong AsciiZeros = 0x3030303030303030UL;

    private static ReadOnlySpan<ulong> PowersOfTen => new ulong[]
    {
        1, 10, 100, 1_000, 10_000, 100_000, 1_000_000, 10_000_000, 100_000_000,
        1_000_000_000, 10_000_000_000, 100_000_000_000, 1_000_000_000_000, 10_000_000_000_000,
        100_000_000_000_000, 1_000_000_000_000_000, 10_000_000_000_000_000,
    };

    // By shift s (0..33): the fewest decimal places k with 10^-k below 2^-s, the
    // value's spacing, floor(s * log10(2)) + 1. The nearest k-place decimal
    // always reads back.
    private static ReadOnlySpan<byte> EnoughPlaces => new byte[]
    {
        1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5,
        6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 10,
    };

    public static int Write(float value, Span<byte> destination)
    {
        int bits = BitConverter.SingleToInt32Bits(value);
        int magnitudeBits = bits & int.MaxValue;
        int shift = ShiftBias - (magnitudeBits >> MantissaBits);
        uint mantissa = (uint)(magnitudeBits & MantissaMask) | (1u << MantissaBits);
        if ((uint)shift <= LastWholeShift && (mantissa & ((1u << shift) - 1)) == 0)
        {
            return WriteWhole(bits, mantissa >> shift, destination);
        }
        if (magnitudeBits == 0)
        {
            return WriteWhole(bits, 0, destination); // "-0" keeps its sign, as the framework's
        }
        if (shift > 0 && magnitudeBits >= FractionLowBits)
        {
            return WriteFraction(bits, mantissa, shift, destination);
        }
        value.TryFormat(destination, out int written, default, CultureInfo.InvariantCulture);
        return written;
    }

    // The sign, then the whole number below 10^8.
    private static int WriteWhole(int bits, uint whole, Span<byte> destination)
    {
        destination[0] = (byte)'-';
        int at = (int)((uint)bits >> 31);
        int count = DigitCount(whole);
        BinaryPrimitives.WriteUInt64LittleEndian(destination[at..], Ascii8(whole) >> (8 * (8 - count)));
        return at + count;
    }

    // value = mantissa / 2^shift, not whole, shift 1..33. Finds the fewest decimal
    // places k for which the nearest k-place decimal lies within the value's
    // rounding interval (half a spacing each side; a quarter below a power of
    // two; the interval's ends count when the mantissa is even, as a
    // round-half-even reader takes them to this value), and among those the
    // nearest.
    private static int WriteFraction(int bits, uint mantissa, int shift, Span<byte> destination)
    {
        int places = FewestPlaces(mantissa, shift, out ulong digits);
        // The text's whole part is the value's (see FewestPlaces), below 2^23.
        uint whole = (uint)((ulong)mantissa >> shift);
        ulong fraction = digits - whole * PowersOfTen[places];
        destination[0] = (byte)'-';
        int at = (int)((uint)bits >> 31);
        int count = DigitCount(whole);
        BinaryPrimitives.WriteUInt64LittleEndian(destination[at..], Ascii8(whole) >> (8 * (8 - count)));
        int point = at + count;
        destination[point] = (byte)'.';
        // The fraction's places left-aligned in 8 or 16 digits (zeros after them).
        if (places <= 8)
        {
            BinaryPrimitives.WriteUInt64LittleEndian(destination[(point + 1)..],
                                                     Ascii8((uint)(fraction * PowersOfTen[8 - places])));
        }
        else
        {
            ulong aligned = fraction * PowersOfTen[16 - places];
            BinaryPrimitives.WriteUInt64LittleEndian(destination[(point + 1)..], Ascii8((uint)(aligned / 100_000_000)));
            BinaryPrimitives.WriteUInt64LittleEndian(destination[(point + 9)..], Ascii8((uint)(aligned % 100_000_000)));
        }
        return point + 1 + places;
    }

    // Unless the value is a power of two its interval is even about it, so a k
    // that works makes every larger k work too (the nearest (k+1)-place decimal
    // is no farther): the fewest places are those that always work or one or
    // two fewer, rarely still fewer. No whole number lies within the interval
    // of a value that is not whole (it is a float of its own, a spacing away),
    // so 0 places never work. The three tries are made without branches: on
    // the positions of moving sprites their outcomes are as good as random.
    private static int FewestPlaces(uint mantissa, int shift, out ulong digits)
    {
        if (mantissa == 1u << MantissaBits)
        {
            return LopsidedFewestPlaces(mantissa, shift, out digits);
        }
        int enough = EnoughPlaces[shift];
        ulong enoughDigits = Nearest(enough, mantissa, shift, out _);
        ulong fewerDigits = Nearest(enough - 1, mantissa, shift, out bool oneFewer);
        Nearest(Math.Max(enough - 2, 0), mantissa, shift, out bool twoFewer);
        digits = oneFewer ? fewerDigits : enoughDigits;
        int places = oneFewer ? enough - 1 : enough;
        if (twoFewer)
        {
            places--;
            digits = Nearest(places, mantissa, shift, out _);
            while (places > 1)
            {
                ulong fewer = Nearest(places - 1, mantissa, shift, out bool works);
                if (!works)
                {
                    break;
                }
                places--;
                digits = fewer;
            }
        }
        return places;
    }

    // The nearest k-place decimal, digits / 10^k (ties to the even one), and
    // whether it reads back as the value, for an interval even about it.
    private static ulong Nearest(int k, uint mantissa, int shift, out bool readsBack)
    {
        ulong power = PowersOfTen[k];
        ulong scaled = mantissa * power; // < 2^24 * 10^11 < 2^61
        ulong digits = (scaled + (1UL << (shift - 1)) - 1 + ((scaled >> shift) & 1)) >> shift;
        long difference = (long)((digits << shift) - scaled);
        long sign = difference >> 63;
        ulong distance = (ulong)((difference ^ sign) - sign);
        // |digits / 10^k - value| against half the spacing, both scaled by
        // 10^k * 2^shift; the ends count when the mantissa is even.
        readsBack = 2 * distance < power + (~mantissa & 1);
        return digits;
    }

    // A power of two: the spacing below is half the one above, so a nearer
    // decimal below the value may fall out of the interval where a farther one
    // above did not; each k is tried upwards.
    private static int LopsidedFewestPlaces(uint mantissa, int shift, out ulong digits)
    {
        int places = 1;
        while (!ReadsBackAsPowerOfTwo(places, mantissa, shift, out digits))
        {
            places++;
        }
        return places;
    }

    // Whether the nearest k-place decimal, digits / 10^k, reads back as a power
    // of two, whose interval reaches half a spacing above it and a quarter of
    // one below.
    private static bool ReadsBackAsPowerOfTwo(int k, uint mantissa, int shift, out ulong digits)
    {
        ulong power = PowersOfTen[k];
        ulong scaled = mantissa * power; // < 2^24 * 10^11 < 2^61
        ulong half = 1UL << (shift - 1);
        ulong rest = scaled & ((1UL << shift) - 1);
        digits = (scaled >> shift) + (rest > half || (rest == half && ((scaled >> shift) & 1) == 1) ? 1UL : 0UL);
        ulong back = digits << shift;
        bool below = back < scaled;
        ulong distance = below ? scaled - back : back - scaled;
        ulong limit = distance << (below ? 2 : 1);
        return limit < power || (limit == power && (mantissa & 1) == 0);
    }

    // The eight decimal digits of a value below 10^8, with leading zeros, as
    // ASCII in the order they are written (the first digit in the lowest byte):
    // the value split in halves, quarters and digits in parallel lanes.
    private static ulong Ascii8(uint value)
    {
        uint high = value / 10_000;
        ulong halves = high | ((ulong)(value - high * 10_000) << 32);
        ulong hundreds = ((halves * 10_486) >> 20) & 0x0000_007F_0000_007FUL; // x / 100 for x below 43,699
        ulong quarters = hundreds | ((halves - hundreds * 100) << 16);
        ulong tens = ((quarters * 103) >> 10) & 0x000F_000F_000F_000FUL; // x / 10 for x below 179
        return (tens | ((quarters - tens * 10) << 8)) + AsciiZeros;
    }

    // Decimal digits of a value below 10^8; 1 for 0.
    private static int DigitCount(uint value)
    {
        int guess = ((BitOperations.Log2(value | 1) + 1) * 1233) >> 12; // floor(log10) or one more
        return guess + (value >= PowersOfTen[guess] ? 1 : 0) + (value == 0 ? 1 : 0);
    }
}

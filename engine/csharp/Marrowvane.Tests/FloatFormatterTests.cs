using System;
using System.Globalization;
using System.Text;

namespace Marrowvane.Tests;

// The fast float writer must give exactly the framework's shortest round-trip text
// (the shortest that reads back to the same bits: checked on its own in
// TextReadsBackToTheSameBits); it writes the whole numbers and the
// fractions from 0.001 to 2^24 itself, the rest through the framework.
public class FloatFormatterTests
{
    private const int FirstOwnExponent = 117; // biased: [2^-10, 2^-9) holds 0.001
    private const int LastOwnExponent = 150;  // [2^23, 2^24)

    private static void AssertSameAsFramework(float value)
    {
        Span<byte> buffer = stackalloc byte[FloatFormatter.MaxLength];
        int length = FloatFormatter.Write(value, buffer);
        string expected = value.ToString(CultureInfo.InvariantCulture);
        string actual = Encoding.ASCII.GetString(buffer[..length]);
        if (expected != actual)
        {
            Assert.Fail($"bits 0x{BitConverter.SingleToInt32Bits(value):x8}: expected {expected}, got {actual}");
        }
    }

    private static void AssertBitsSameAsFramework(int bits)
    {
        AssertSameAsFramework(BitConverter.Int32BitsToSingle(bits));
        AssertSameAsFramework(BitConverter.Int32BitsToSingle(bits | int.MinValue));
    }

    [Theory]
    [InlineData(0f)]
    [InlineData(1f)]
    [InlineData(-1f)]
    [InlineData(0.5f)]
    [InlineData(0.1f)]
    [InlineData(0.001f)]
    [InlineData(0.000999f)]
    [InlineData(1e-5f)]
    [InlineData(16777215f)]
    [InlineData(16777216f)]
    [InlineData(8388607.5f)]
    [InlineData(8388608f)]
    [InlineData(123456789f)]
    [InlineData(3.4028235e38f)]
    [InlineData(1.4e-45f)]
    [InlineData(0.12345679f)]
    [InlineData(0.0012345678f)]
    [InlineData(0.99999994f)]
    [InlineData(1.0000001f)]
    [InlineData(9f)]
    [InlineData(10f)]
    [InlineData(99.99999f)]
    [InlineData(100f)]
    [InlineData(9999999f)]
    [InlineData(10000000f)]
    [InlineData(4194303.5f)]
    [InlineData(832.3039f)]
    [InlineData(float.NaN)]
    [InlineData(float.PositiveInfinity)]
    [InlineData(float.NegativeInfinity)]
    public void EdgeValues(float value) => AssertSameAsFramework(value);

    [Fact]
    public void NegativeZeroKeepsItsSign() => AssertSameAsFramework(-0f);

    [Fact]
    public void ValuesGamesDrawWith()
    {
        for (int i = -100_000; i <= 100_000; i++)
        {
            AssertSameAsFramework(i / 100f);
            AssertSameAsFramework(i * 0.1f);
            AssertSameAsFramework(i / 60f);
            AssertSameAsFramework(MathF.Sin(i) * 4 + (i % 40) * 32);
        }
    }

    [Fact]
    public void EveryPowerOfTwoNeighbourhood()
    {
        for (int exponent = 100; exponent < 160; exponent++)
        {
            int bits = exponent << 23;
            for (int delta = -3; delta <= 3; delta++)
            {
                AssertSameAsFramework(BitConverter.Int32BitsToSingle(bits + delta));
                AssertSameAsFramework(-BitConverter.Int32BitsToSingle(bits + delta));
            }
        }
    }

    [Fact]
    public void RandomBitPatterns()
    {
        var random = new Random(12345);
        for (int i = 0; i < 1_000_000; i++)
        {
            AssertSameAsFramework(BitConverter.Int32BitsToSingle(random.Next(int.MinValue, int.MaxValue)));
        }
        // Mostly inside the range the fast path handles.
        for (int i = 0; i < 1_000_000; i++)
        {
            AssertSameAsFramework((float)(random.NextDouble() * 20000 - 10000));
        }
    }

    // Every float of the bench scene's x positions from 512 to 1024.
    [Fact]
    public void EveryFloatOfOneBinade()
    {
        for (int mantissa = 0; mantissa < 1 << 23; mantissa++)
        {
            AssertSameAsFramework(BitConverter.Int32BitsToSingle((136 << 23) | mantissa));
        }
    }

    // Every binade the writer handles itself and its neighbours, stepped through
    // with a prime stride, from the bottom and from the top.
    [Fact]
    public void EveryOwnBinadeStepped()
    {
        for (int exponent = FirstOwnExponent - 1; exponent <= LastOwnExponent + 1; exponent++)
        {
            for (int mantissa = 0; mantissa < 1 << 23; mantissa += 127)
            {
                AssertBitsSameAsFramework((exponent << 23) | mantissa);
                AssertBitsSameAsFramework((exponent << 23) | ((1 << 23) - 1 - mantissa));
            }
        }
    }

    // The shortest text reads back to the same float, and no shorter text does,
    // by a correctly rounding reader (the engine's std::from_chars; float.Parse).
    [Fact]
    public void TextReadsBackToTheSameBits()
    {
        var random = new Random(7);
        Span<byte> buffer = stackalloc byte[FloatFormatter.MaxLength];
        for (int i = 0; i < 200_000; i++)
        {
            int exponent = random.Next(FirstOwnExponent, LastOwnExponent + 1);
            float value = BitConverter.Int32BitsToSingle((exponent << 23) | random.Next(1 << 23));
            string text = Encoding.ASCII.GetString(buffer[..FloatFormatter.Write(value, buffer)]);
            Assert.Equal(value, float.Parse(text, CultureInfo.InvariantCulture));
            int point = text.IndexOf('.');
            if (point >= 0 && text.Length - point > 2)
            {
                // One place fewer, rounded either way, reads back otherwise.
                decimal shorter = decimal.Parse(text[..^1], CultureInfo.InvariantCulture);
                decimal step = (decimal)Math.Pow(10, -(text.Length - point - 2));
                foreach (decimal other in new[] { shorter, shorter + step })
                {
                    Assert.NotEqual(value, float.Parse(other.ToString(CultureInfo.InvariantCulture), CultureInfo.InvariantCulture));
                }
            }
        }
    }

    // The floats next to 0.001, where the writer's own fractions start.
    [Fact]
    public void NeighboursOfTheLeastOwnFraction()
    {
        int bits = BitConverter.SingleToInt32Bits(0.001f);
        for (int delta = -8; delta <= 8; delta++)
        {
            AssertBitsSameAsFramework(bits + delta);
        }
    }

    // Whole numbers and the values next to them, up to 2^24 and past it.
    [Fact]
    public void WholeNumbersAndTheirNeighbours()
    {
        for (int whole = 0; whole <= 1 << 25; whole = whole < 4096 ? whole + 1 : whole + 4093)
        {
            int bits = BitConverter.SingleToInt32Bits(whole);
            AssertBitsSameAsFramework(bits);
            AssertBitsSameAsFramework(bits + 1);
            AssertBitsSameAsFramework(Math.Max(bits - 1, 0));
        }
    }
}

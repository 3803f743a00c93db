using System;
using System.Globalization;

namespace Marrowvane;

/// <summary>
/// A colour of four 8-bit channels: red, green, blue and alpha (255 opaque, 0 invisible).
/// Colours made without an alpha are opaque.
/// </summary>
public readonly record struct Color
{
    /// <summary>Red, 0 to 255.</summary>
    public byte R { get; }

    /// <summary>Green, 0 to 255.</summary>
    public byte G { get; }

    /// <summary>Blue, 0 to 255.</summary>
    public byte B { get; }

    /// <summary>Alpha, 0 (invisible) to 255 (opaque).</summary>
    public byte A { get; }

    /// <summary>Creates an opaque colour; each channel is clamped to 0..255.</summary>
    public Color(int r, int g, int b)
        : this(r, g, b, 255)
    {
    }

    /// <summary>Creates a colour with alpha (255 opaque, 0 invisible); each channel is clamped to 0..255.</summary>
    public Color(int r, int g, int b, int a)
    {
        R = (byte)Math.Clamp(r, 0, 255);
        G = (byte)Math.Clamp(g, 0, 255);
        B = (byte)Math.Clamp(b, 0, 255);
        A = (byte)Math.Clamp(a, 0, 255);
    }

    /// <summary>Parses "#rrggbb" (opaque) or "#rrggbbaa", in either letter case.</summary>
    /// <exception cref="FormatException">The text is not of the form #rrggbb or #rrggbbaa.</exception>
    public static Color FromHex(string hex)
    {
        ArgumentNullException.ThrowIfNull(hex);
        if ((hex.Length != 7 && hex.Length != 9) || hex[0] != '#' ||
            !uint.TryParse(hex.AsSpan(1), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out uint value))
        {
            throw new FormatException($"Colour '{hex}' is not of the form #rrggbb or #rrggbbaa.");
        }
        uint rgba = hex.Length == 7 ? (value << 8) | 0xff : value;
        return new Color((int)(rgba >> 24), (int)(rgba >> 16) & 0xff, (int)(rgba >> 8) & 0xff, (int)rgba & 0xff);
    }

    /// <summary>The same colour with another alpha (255 opaque, 0 invisible), e.g. <c>Color.Black.WithAlpha(128)</c> for a veil.</summary>
    public Color WithAlpha(int a) => new(R, G, B, a);

    /// <summary>The colour part of the way from this one to <paramref name="other"/> (t from 0 to 1), alpha included.</summary>
    public Color Lerp(Color other, float t)
    {
        t = Math.Clamp(t, 0f, 1f);
        return new Color(Mix(R, other.R, t), Mix(G, other.G, t), Mix(B, other.B, t), Mix(A, other.A, t));
    }

    private static int Mix(byte from, byte to, float t) => (int)MathF.Round(from + (to - from) * t);

    /// <summary>"#rrggbb" for an opaque colour, else "#rrggbbaa": what <see cref="FromHex"/> reads.</summary>
    public override string ToString() => A == 255 ? $"#{R:x2}{G:x2}{B:x2}" : $"#{R:x2}{G:x2}{B:x2}{A:x2}";

    /// <summary>0, 0, 0 with alpha 0: draws nothing.</summary>
    public static Color Transparent => new(0, 0, 0, 0);
    /// <summary>255, 255, 255: as a sprite's tint, the image as it is.</summary>
    public static Color White => new(255, 255, 255);
    /// <summary>0, 0, 0.</summary>
    public static Color Black => new(0, 0, 0);
    /// <summary>128, 128, 128.</summary>
    public static Color Gray => new(128, 128, 128);
    /// <summary>192, 192, 192.</summary>
    public static Color LightGray => new(192, 192, 192);
    /// <summary>64, 64, 64.</summary>
    public static Color DarkGray => new(64, 64, 64);
    /// <summary>220, 50, 50.</summary>
    public static Color Red => new(220, 50, 50);
    /// <summary>60, 200, 80.</summary>
    public static Color Green => new(60, 200, 80);
    /// <summary>60, 110, 230.</summary>
    public static Color Blue => new(60, 110, 230);
    /// <summary>250, 210, 60.</summary>
    public static Color Yellow => new(250, 210, 60);
    /// <summary>245, 140, 40.</summary>
    public static Color Orange => new(245, 140, 40);
    /// <summary>150, 80, 200.</summary>
    public static Color Purple => new(150, 80, 200);
    /// <summary>245, 130, 180.</summary>
    public static Color Pink => new(245, 130, 180);
    /// <summary>140, 90, 50.</summary>
    public static Color Brown => new(140, 90, 50);
    /// <summary>60, 210, 220.</summary>
    public static Color Cyan => new(60, 210, 220);
    /// <summary>255, 0, 255: the colour a sprite shows when its texture cannot be drawn, unless it names another.</summary>
    public static Color Magenta => new(255, 0, 255);
}

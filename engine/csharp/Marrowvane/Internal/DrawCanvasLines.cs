using System;
using System.Numerics;

namespace Marrowvane;

// The draws' lines once "draw" is agreed: FILL and IMAGE, with the shorter RECT
// and SPRITE wherever they say the same (layer 0, world space, opaque, a plain
// image), each in its place among the draws. Sprites drawn in runs repeat most
// of their line, so the bytes of the last one are kept and copied.
internal sealed class DrawCanvasLines : CanvasLines
{
    private readonly PlainSpriteLines plainSprites = new();
    private readonly KeptBytes lastImageHead = new();
    private readonly KeptBytes lastImageTail = new();
    private ImageFields lastImage;

    public DrawCanvasLines(Camera camera) : base(camera)
    {
    }

    public override void Rect(LineWriter output, Rect rect, Color color, int layer, bool screen)
    {
        if (layer != 0 || screen || color.A != 255)
        {
            output.Begin(Protocol.Fill);
            output.Field(layer);
            output.Field(screen ? ScreenSpace : WorldSpace);
            WriteBox(output, rect);
            WriteColor(output, color);
            output.Field((int)color.A);
            output.EndLine();
            return;
        }
        // A RECT is that FILL on layer 0 in world space, opaque: the shorter line.
        output.Begin(Protocol.Rect);
        WriteBox(output, rect);
        WriteColor(output, color);
        output.EndLine();
    }

    public override void Sprite(LineWriter output, in SpriteDraw sprite)
    {
        Rect box = sprite.Box;
        if (!sprite.Screen && sprite.Layer == 0 && sprite.Tint == null && sprite.Source == null && sprite.Pivot == null &&
            BitConverter.SingleToInt32Bits(sprite.Rotation) == 0 && !sprite.FlipX && !sprite.FlipY &&
            sprite.Texture.Length > 0 && !float.IsNaN(box.Width) && !float.IsNaN(box.Height))
        {
            // The sprite of most games, drawn in its thousands: a SPRITE line
            // (ImageFields.IsPlainSprite) without the IMAGE fields made and compared.
            plainSprites.Write(output, sprite.Texture, box, sprite.Fallback);
            return;
        }
        Color tint = sprite.Tint ?? Color.White;
        Rect part = sprite.Source ?? default;
        Vector2 turnAbout = sprite.Pivot ?? new Vector2(box.Width * 0.5f, box.Height * 0.5f);
        var key = new ImageFields(sprite.Layer, sprite.Screen ? ScreenSpace : WorldSpace, tint, sprite.Fallback,
                                  Texels(part.X), Texels(part.Y), Texels(part.Width), Texels(part.Height),
                                  sprite.Rotation, turnAbout, (sprite.FlipX ? 1 : 0) | (sprite.FlipY ? 2 : 0),
                                  sprite.Texture);
        if (key.SameAs(lastImage))
        {
            // The fields before and after the box as the last IMAGE line wrote them.
            output.Raw(lastImageHead.Bytes);
            WriteBox(output, box);
            output.Raw(lastImageTail.Bytes);
            output.EndLine();
            return;
        }
        int head = output.Mark;
        if (key.IsPlainSprite)
        {
            // A SPRITE is that IMAGE in its place among the draws: the shorter
            // line (the pivot matters only to a rotation).
            output.Begin(Protocol.Sprite);
            lastImageHead.Keep(output.Since(head));
            WriteBox(output, box);
            int spriteTail = output.Mark;
            WriteColor(output, key.Fallback);
            output.Field(key.Texture);
            lastImageTail.Keep(output.Since(spriteTail));
            output.EndLine();
            lastImage = key;
            return;
        }
        output.Begin(Protocol.Image);
        output.Field(key.Layer);
        output.Field(key.Space);
        lastImageHead.Keep(output.Since(head));
        WriteBox(output, box);
        int tail = output.Mark;
        WriteColor(output, tint);
        output.Field((int)tint.A);
        WriteColor(output, key.Fallback);
        output.Field(key.SourceX);
        output.Field(key.SourceY);
        output.Field(key.SourceWidth);
        output.Field(key.SourceHeight);
        output.Field(key.Rotation);
        output.Field(turnAbout.X);
        output.Field(turnAbout.Y);
        output.Field(key.Flips);
        output.Field(key.Texture);
        lastImageTail.Keep(output.Since(tail));
        output.EndLine();
        lastImage = key;
    }

    // Nearest whole texel; NaN and what no int can hold count as 0.
    private static int Texels(float value) =>
        value is >= -2147483648f and < 2147483648f ? (int)MathF.Round(value) : 0;

    // Everything of an IMAGE line but its box. Sprites drawn in runs share it, so
    // the text of the last one is kept and copied (the same bytes, written once).
    private readonly record struct ImageFields(int Layer, int Space, Color Tint, Color Fallback, int SourceX,
                                               int SourceY, int SourceWidth, int SourceHeight, float Rotation,
                                               Vector2 Pivot, int Flips, string Texture)
    {
        // Floats by their bits (so -0 and NaN compare as written), the texture
        // by reference (the same string object, as a game passes its constant).
        public bool SameAs(in ImageFields other) =>
            ReferenceEquals(Texture, other.Texture) && Layer == other.Layer && Space == other.Space &&
            Tint == other.Tint && Fallback == other.Fallback && SourceX == other.SourceX &&
            SourceY == other.SourceY && SourceWidth == other.SourceWidth && SourceHeight == other.SourceHeight &&
            Flips == other.Flips && Bits(Rotation) == Bits(other.Rotation) && Bits(Pivot.X) == Bits(other.Pivot.X) &&
            Bits(Pivot.Y) == Bits(other.Pivot.Y);

        // What a SPRITE line says: layer 0, world space, a white opaque tint, the
        // whole image, no rotation, no flips. The engine takes a SPRITE's pivot as
        // (0, 0); without a rotation a pivot only stops the draw when it is NaN.
        public bool IsPlainSprite =>
            Layer == 0 && Space == WorldSpace && Tint == Color.White && SourceX == 0 && SourceY == 0 &&
            SourceWidth == 0 && SourceHeight == 0 && Bits(Rotation) == 0 && Flips == 0 &&
            !float.IsNaN(Pivot.X) && !float.IsNaN(Pivot.Y) && Texture.Length > 0;

        private static int Bits(float value) => BitConverter.SingleToInt32Bits(value);
    }

    // Bytes kept from the line buffer, in a buffer that only grows.
    private sealed class KeptBytes
    {
        private byte[] bytes = new byte[128];
        private int length;

        public ReadOnlySpan<byte> Bytes => bytes.AsSpan(0, length);

        public void Keep(ReadOnlySpan<byte> source)
        {
            if (bytes.Length < source.Length)
            {
                bytes = new byte[Math.Max(source.Length, 2 * bytes.Length)];
            }
            source.CopyTo(bytes);
            length = source.Length;
        }
    }

    // SPRITE lines: the fields after the position, as the last one wrote them,
    // copied while the size, fallback and texture stay.
    private sealed class PlainSpriteLines
    {
        private readonly KeptBytes tail = new();
        private string? texture;
        private Color fallback;
        private int widthBits;
        private int heightBits;

        public void Write(LineWriter output, string path, Rect box, Color fallbackColor)
        {
            output.Begin(Protocol.Sprite);
            output.Field(box.X);
            output.Field(box.Y);
            int width = BitConverter.SingleToInt32Bits(box.Width);
            int height = BitConverter.SingleToInt32Bits(box.Height);
            if (ReferenceEquals(path, texture) && fallbackColor == fallback && width == widthBits && height == heightBits)
            {
                output.Raw(tail.Bytes);
            }
            else
            {
                int start = output.Mark;
                output.Field(box.Width);
                output.Field(box.Height);
                WriteColor(output, fallbackColor);
                output.Field(path);
                tail.Keep(output.Since(start));
                (texture, fallback, widthBits, heightBits) = (path, fallbackColor, width, height);
            }
            output.EndLine();
        }
    }
}

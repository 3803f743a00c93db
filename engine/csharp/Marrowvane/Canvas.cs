using System;
using System.Numerics;

namespace Marrowvane;

/// <summary>
/// Draws the current frame. The canvas handed to <see cref="GameBase.Draw"/> draws in
/// world units, through the <see cref="Camera"/>; its <see cref="Screen"/> view draws
/// in window pixels and ignores the camera, for scores, menus and veils (a HUD).
/// Every draw has a layer: layers are drawn in ascending order and, within a layer,
/// in the order they were drawn; outlines come on top of everything. Nothing carries
/// over between frames: draw everything again every frame.
/// </summary>
/// <remarks>
/// Engines that do not speak the "draw" extension draw all rectangles first, then all
/// sprites grouped by texture, and know no layers, alpha, tint, source rectangle or
/// rotation: there a colour or tint with alpha below 128 draws nothing and one from
/// 128 up is opaque, screen-space draws are placed through the camera as it is when
/// they are drawn, and sprites show their whole image, unturned.
/// </remarks>
public sealed class Canvas
{
    private const int LeastVisibleAlpha = 128; // without "draw": the alpha test instead of blending
    private const int WorldSpace = 0;
    private const int ScreenSpace = 1;

    private const float LeastZoom = 0.01f; // the engine takes a zoom at or below it for 1

    // The most text one TEXT_DRAW line carries, as sent (UTF-8, line breaks and
    // backslashes escaped): the rest of the line's room (Protocol.MaxLineBytes)
    // is left to its other fields. Text beyond it is neither drawn nor measured.
    internal const int MaxDrawnTextBytes = Protocol.MaxLineBytes - 64 * 1024;

    private readonly Canvas world;
    private readonly Camera camera;
    private readonly TextLayout textLayout = new();
    private LineWriter? writer;
    private int ownerThread;

    internal Canvas(Camera camera)
    {
        this.camera = camera;
        world = this;
        Screen = new Canvas(this);
    }

    private Canvas(Canvas world)
    {
        camera = world.camera;
        this.world = world;
        Screen = this;
    }

    /// <summary>
    /// The same canvas in screen space: boxes in window pixels, (0, 0) at the window's
    /// top-left, the camera ignored. Its <see cref="Screen"/> is itself.
    /// </summary>
    public Canvas Screen { get; }

    /// <summary>The same canvas in world space, through the camera: the canvas <see cref="GameBase.Draw"/> gets.</summary>
    public Canvas World => world;

    // Whether the engine takes FILL and IMAGE lines ("draw").
    internal bool Extended { get; set; }

    // Whether the engine takes TEXT_DRAW lines ("text").
    internal bool TextAgreed { get; set; }

    // The fonts MeasureText reads, shared by both spaces.
    internal FontCatalog Fonts => world == this ? fonts : world.Fonts;

    private readonly FontCatalog fonts = new();

    private bool InScreenSpace => world != this;

    /// <summary>A filled rectangle; a colour with alpha below 255 lets what lies below show through.</summary>
    public void DrawRect(float x, float y, float width, float height, Color color, int layer = 0) =>
        DrawRect(new Rect(x, y, width, height), color, layer);

    /// <summary>A filled rectangle; a colour with alpha below 255 lets what lies below show through.</summary>
    public void DrawRect(Rect rect, Color color, int layer = 0)
    {
        LineWriter output = world.Output();
        if (world.Extended && (layer != 0 || InScreenSpace || color.A != 255))
        {
            output.Begin(Protocol.Fill);
            output.Field(layer);
            output.Field(InScreenSpace ? ScreenSpace : WorldSpace);
            WriteBox(output, rect);
            WriteColor(output, color);
            output.Field((int)color.A);
            output.EndLine();
        }
        else if (world.Extended || color.A >= LeastVisibleAlpha)
        {
            // With "draw" agreed, a RECT is that FILL on layer 0 in world space,
            // opaque, in its place among the draws: the shorter line.
            output.Begin(Protocol.Rect);
            WriteBox(output, InWorld(rect));
            WriteColor(output, color);
            output.EndLine();
        }
    }

    /// <summary>
    /// An image drawn over the box; see the overload that takes a <see cref="Rect"/>.
    /// </summary>
    /// <exception cref="ArgumentException">The path holds '|' or a line break.</exception>
    /// <exception cref="ArgumentOutOfRangeException">The source rectangle's width or height is negative.</exception>
    public void DrawSprite(string texture, float x, float y, float width, float height,
                           bool flipX = false, bool flipY = false, Color? fallback = null,
                           Color? tint = null, Rect? source = null, float rotation = 0f, Vector2? pivot = null,
                           int layer = 0) =>
        DrawSprite(texture, new Rect(x, y, width, height), flipX, flipY, fallback, tint, source, rotation, pivot, layer);

    /// <summary>
    /// An image stretched over the box. <paramref name="texture"/> is a PNG path relative
    /// to the project directory, e.g. "assets/player.png". If the image cannot be loaded
    /// the engine fills the box with <paramref name="fallback"/> (magenta unless given)
    /// and warns once.
    /// </summary>
    /// <param name="texture">The image file, relative to the project directory.</param>
    /// <param name="box">Where the image goes, before the rotation.</param>
    /// <param name="flipX">Mirrors the image left to right within its box (before the rotation).</param>
    /// <param name="flipY">Mirrors the image top to bottom within its box.</param>
    /// <param name="fallback">The box's colour when the image cannot be loaded; magenta unless given.</param>
    /// <param name="tint">Multiplies every texel: white (the default) draws the image as it is,
    /// <c>Color.White.WithAlpha(128)</c> half faded, <c>Color.Red</c> reddened.</param>
    /// <param name="source">The part of the image to draw, in texels from its top-left, for sprite
    /// sheets (rounded to whole texels); the whole image unless given.</param>
    /// <param name="rotation">Degrees, clockwise on screen, about the pivot.</param>
    /// <param name="pivot">The point the rotation turns about, from the box's top-left in the box's
    /// units; the box's centre unless given.</param>
    /// <param name="layer">The draw order: higher layers are drawn over lower ones.</param>
    /// <exception cref="ArgumentException">The path holds '|' or a line break.</exception>
    /// <exception cref="ArgumentOutOfRangeException">The source rectangle's width or height is negative.</exception>
    public void DrawSprite(string texture, Rect box, bool flipX = false, bool flipY = false, Color? fallback = null,
                           Color? tint = null, Rect? source = null, float rotation = 0f, Vector2? pivot = null,
                           int layer = 0)
    {
        ArgumentNullException.ThrowIfNull(texture);
        if (!ReferenceEquals(texture, world.checkedTexture))
        {
            if (texture.AsSpan().IndexOfAny("|\r\n") >= 0)
            {
                throw new ArgumentException($"Texture path '{texture}' must not contain '|' or line breaks.", nameof(texture));
            }
            world.checkedTexture = texture; // the same string object is the same text
        }
        if (source is Rect given && (given.Width < 0 || given.Height < 0))
        {
            throw new ArgumentOutOfRangeException(nameof(source), given, "A source rectangle's width and height must not be negative.");
        }
        LineWriter output = world.Output();
        Color fallbackColor = fallback ?? Color.Magenta;
        Color tintColor = tint ?? Color.White;
        if (world.Extended && !InScreenSpace && layer == 0 && tint == null && source == null && pivot == null &&
            BitConverter.SingleToInt32Bits(rotation) == 0 && !flipX && !flipY && texture.Length > 0 &&
            !float.IsNaN(box.Width) && !float.IsNaN(box.Height))
        {
            // The sprite of most games, drawn in its thousands: a SPRITE line
            // (ImageFields.IsPlainSprite) without the IMAGE fields made and compared.
            world.plainSprites.Write(output, texture, box, fallbackColor);
            return;
        }
        if (world.Extended)
        {
            Rect part = source ?? default;
            Vector2 turnAbout = pivot ?? new Vector2(box.Width * 0.5f, box.Height * 0.5f);
            var key = new ImageFields(layer, InScreenSpace ? ScreenSpace : WorldSpace, tintColor, fallbackColor,
                                      Texels(part.X), Texels(part.Y), Texels(part.Width), Texels(part.Height),
                                      rotation, turnAbout, (flipX ? 1 : 0) | (flipY ? 2 : 0), texture);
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
                // With "draw" agreed, a SPRITE is that IMAGE in its place among the
                // draws: the shorter line (the pivot matters only to a rotation).
                output.Begin(Protocol.Sprite);
                lastImageHead.Keep(output.Since(head));
                WriteBox(output, box);
                int spriteTail = output.Mark;
                WriteColor(output, fallbackColor);
                output.Field(texture);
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
            WriteColor(output, tintColor);
            output.Field((int)tintColor.A);
            WriteColor(output, fallbackColor);
            output.Field(key.SourceX);
            output.Field(key.SourceY);
            output.Field(key.SourceWidth);
            output.Field(key.SourceHeight);
            output.Field(rotation);
            output.Field(turnAbout.X);
            output.Field(turnAbout.Y);
            output.Field(key.Flips);
            output.Field(texture);
            lastImageTail.Keep(output.Since(tail));
            output.EndLine();
            lastImage = key;
        }
        else if (tintColor.A >= LeastVisibleAlpha)
        {
            output.Begin(Protocol.Sprite);
            WriteBox(output, InWorld(box));
            WriteColor(output, fallbackColor);
            output.Field(texture);
            output.Field(flipX);
            output.Field(flipY);
            output.EndLine();
        }
    }

    /// <summary>
    /// Text with the top of its first line at (<paramref name="x"/>, <paramref name="y"/>), in the
    /// engine's built-in font (DejaVu Sans) or a TrueType or OpenType font of the game. "\n" starts a
    /// new line; glyphs stand on whole pixels, kerned where the font says so. A character the font
    /// lacks comes from the built-in font, else shows as a box. <see cref="MeasureText"/> gives the
    /// size it takes, to the pixel. An engine without text (an older one) draws nothing.
    /// </summary>
    /// <param name="text">The text; '\r' is ignored.</param>
    /// <param name="x">The anchor: where each line starts, is centred or ends, as <paramref name="align"/> says.</param>
    /// <param name="y">The top of the first line.</param>
    /// <param name="size">The em, in this canvas's units: on the screen 16 is 16-pixel text. It is rounded
    /// to whole pixels (after the camera's zoom in the world); from 1 to 512 pixels.</param>
    /// <param name="color">The colour; its alpha fades the text.</param>
    /// <param name="align">Left, centred or right on <paramref name="x"/>, line by line.</param>
    /// <param name="wrapWidth">Above 0: lines longer than this are broken at spaces (or inside a word
    /// longer than the whole width).</param>
    /// <param name="font">A font file relative to the project directory, e.g. "fonts/pixel.ttf"; the
    /// built-in font unless given. A file that cannot be used is reported once, and the built-in font
    /// draws its text.</param>
    /// <param name="pixelMode">No anti-aliasing: every pixel is the colour or untouched, for pixel art.</param>
    /// <param name="layer">The draw order: higher layers are drawn over lower ones.</param>
    /// <exception cref="ArgumentException">The font path holds '|' or a line break.</exception>
    public void DrawText(string text, float x, float y, float size, Color color, TextAlign align = TextAlign.Left,
                         float wrapWidth = 0f, string? font = null, bool pixelMode = false, int layer = 0)
    {
        ArgumentNullException.ThrowIfNull(text);
        if (font != null && font.AsSpan().IndexOfAny("|\r\n") >= 0)
        {
            throw new ArgumentException($"Font path '{font}' must not contain '|' or line breaks.", nameof(font));
        }
        LineWriter output = world.Output();
        if (!world.TextAgreed || text.Length == 0)
        {
            return;
        }
        int drawn = DrawnLength(text);
        if (drawn < text.Length && !world.warnedLongText)
        {
            world.warnedLongText = true;
            Logger.WriteLines(output, LogLevel.Warn,
                $"DrawText was given {text.Length} characters: only the first {drawn} are drawn and measured " +
                $"(at most {MaxDrawnTextBytes} bytes of UTF-8 a text).");
        }
        output.Begin(Protocol.TextDraw);
        output.Field(layer);
        output.Field(InScreenSpace ? ScreenSpace : WorldSpace);
        output.Field(x);
        output.Field(y);
        output.Field(size);
        WriteColor(output, color);
        output.Field((int)color.A);
        output.Field((int)align);
        output.Field(wrapWidth);
        output.Field(pixelMode ? 1 : 0);
        output.Field((font ?? string.Empty).AsSpan());
        output.EscapedText(text.AsSpan(0, drawn));
        output.EndLine();
    }

    /// <summary>
    /// The size <see cref="DrawText(string, float, float, float, Color, TextAlign, float, string, bool, int)"/> gives the same text, in this canvas's units: the widest line's
    /// width and the height of all its lines (an empty text is one empty line). Exact to the pixel on
    /// the screen canvas, and in the world at the camera's current zoom. Zero for a size outside 1 to
    /// 512 pixels. Of a text too long for one draw (over 960 KiB of UTF-8), the part drawn.
    /// </summary>
    public Vector2 MeasureText(string text, float size, float wrapWidth = 0f, string? font = null)
    {
        ArgumentNullException.ThrowIfNull(text);
        float scale = InScreenSpace || camera.Zoom <= LeastZoom ? 1f : camera.Zoom;
        if (WholePixels(size * scale) is not int pixels || WholePixels(wrapWidth * scale) is not int wrap)
        {
            return Vector2.Zero;
        }
        textLayout.LayOut(text.AsSpan(0, DrawnLength(text)), Fonts.Get(font), FontCatalog.BuiltIn, pixels, Math.Max(wrap, 0));
        return new Vector2(textLayout.Width / scale, textLayout.Height / scale);
    }

    /// <summary>An outline two pixels wide (its inside left as it is), drawn above everything else, for debugging.</summary>
    public void DrawOutline(float x, float y, float width, float height, Color color) =>
        DrawOutline(new Rect(x, y, width, height), color);

    /// <summary>An outline two pixels wide (its inside left as it is), drawn above everything else, for debugging.</summary>
    public void DrawOutline(Rect rect, Color color)
    {
        // Outlines are always sent in world units.
        LineWriter output = world.Output();
        output.Begin(Protocol.DebugRect);
        WriteBox(output, InWorld(rect));
        WriteColor(output, color);
        output.EndLine();
    }

    /// <summary>A filled rectangle with its top-left corner at <paramref name="position"/>; see <see cref="DrawRect(Rect, Color, int)"/>.</summary>
    public void DrawRect(Vector2 position, Vector2 size, Color color, int layer = 0) =>
        DrawRect(new Rect(position, size), color, layer);

    /// <summary>
    /// An image drawn over the box, mirrored as <paramref name="flip"/> says (e.g.
    /// <c>Flip.Horizontal</c> for a sprite that faces left); the same draw as the overload
    /// that takes flipX and flipY, which describes every parameter.
    /// </summary>
    /// <exception cref="ArgumentException">The path holds '|' or a line break.</exception>
    /// <exception cref="ArgumentOutOfRangeException">The source rectangle's width or height is negative.</exception>
    public void DrawSprite(string texture, Rect box, Flip flip, Color? fallback = null, Color? tint = null,
                           Rect? source = null, float rotation = 0f, Vector2? pivot = null, int layer = 0) =>
        DrawSprite(texture, box, (flip & Flip.Horizontal) != 0, (flip & Flip.Vertical) != 0, fallback, tint, source,
                   rotation, pivot, layer);

    /// <summary>An image drawn over the box, mirrored as <paramref name="flip"/> says; see the overload that takes a <see cref="Rect"/>.</summary>
    /// <exception cref="ArgumentException">The path holds '|' or a line break.</exception>
    /// <exception cref="ArgumentOutOfRangeException">The source rectangle's width or height is negative.</exception>
    public void DrawSprite(string texture, float x, float y, float width, float height, Flip flip,
                           Color? fallback = null, Color? tint = null, Rect? source = null, float rotation = 0f,
                           Vector2? pivot = null, int layer = 0) =>
        DrawSprite(texture, new Rect(x, y, width, height), flip, fallback, tint, source, rotation, pivot, layer);

    /// <summary>Text with the top-left of its first line at <paramref name="position"/>; see the overload that takes x and y.</summary>
    /// <exception cref="ArgumentException">The font path holds '|' or a line break.</exception>
    public void DrawText(string text, Vector2 position, float size, Color color, TextAlign align = TextAlign.Left,
                         float wrapWidth = 0f, string? font = null, bool pixelMode = false, int layer = 0) =>
        DrawText(text, position.X, position.Y, size, color, align, wrapWidth, font, pixelMode, layer);

    internal void Attach(LineWriter lineWriter)
    {
        writer = lineWriter;
        ownerThread = Environment.CurrentManagedThreadId;
    }

    private Rect InWorld(Rect box) => InScreenSpace ? camera.ScreenToWorld(box) : box;

    private static void WriteBox(LineWriter output, Rect box)
    {
        output.Field(box.X);
        output.Field(box.Y);
        output.Field(box.Width);
        output.Field(box.Height);
    }

    private static void WriteColor(LineWriter output, Color color)
    {
        output.Field(color.R);
        output.Field(color.G);
        output.Field(color.B);
    }

    // How many of the text's UTF-16 units a TEXT_DRAW line carries: all of them,
    // unless the text as sent (UTF-8; "\n" and "\\" two bytes, a carriage return
    // none) is longer than MaxDrawnTextBytes; then the whole characters that fit.
    internal static int DrawnLength(ReadOnlySpan<char> text)
    {
        if (text.Length <= MaxDrawnTextBytes / 3)
        {
            return text.Length; // no unit takes more than 3 bytes (a pair takes 4)
        }
        long bytes = 0;
        for (int i = 0; i < text.Length; i++)
        {
            char unit = text[i];
            bool pair = char.IsHighSurrogate(unit) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]);
            int size = unit switch
            {
                '\r' => 0,
                '\n' or '\\' => 2,
                < (char)0x80 => 1,
                < (char)0x800 => 2,
                _ => pair ? 4 : 3,
            };
            if (bytes + size > MaxDrawnTextBytes)
            {
                return i;
            }
            bytes += size;
            i += pair ? 1 : 0;
        }
        return text.Length;
    }

    // floor(value + 0.5), as the engine rounds text sizes; null past what an int holds.
    private static int? WholePixels(float value)
    {
        double rounded = Math.Floor((double)value + 0.5);
        return rounded is >= -2147483648.0 and <= 2147483647.0 ? (int)rounded : null;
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

    // SPRITE lines with "draw" agreed: the fields after the position, as the
    // last one wrote them, copied while the size, fallback and texture stay.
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

    private readonly PlainSpriteLines plainSprites = new();
    private string? checkedTexture;
    private bool warnedLongText;
    private ImageFields lastImage;
    private readonly KeptBytes lastImageHead = new();
    private readonly KeptBytes lastImageTail = new();

    private LineWriter Output()
    {
        if (writer == null)
        {
            throw new InvalidOperationException("Drawing works once the game has started (from Start on).");
        }
        if (Environment.CurrentManagedThreadId != ownerThread)
        {
            throw new InvalidOperationException("Draw from the game's own thread only.");
        }
        return writer;
    }
}

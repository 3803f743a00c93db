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
    private const float LeastZoom = 0.01f; // the engine takes a zoom at or below it for 1

    // The most text one TEXT_DRAW line carries, as sent (UTF-8, line breaks and
    // backslashes escaped): the rest of the line's room (Protocol.MaxLineBytes)
    // is left to its other fields. Text beyond it is neither drawn nor measured.
    internal const int MaxDrawnTextBytes = Protocol.MaxLineBytes - 64 * 1024;

    private readonly Canvas world;
    private readonly Camera camera;
    // The lines each version of the protocol writes: this facade checks the
    // arguments, the encoder of the agreed version writes (the world's, for both spaces).
    private readonly Version1CanvasLines version1Lines;
    private readonly DrawCanvasLines drawLines;
    private CanvasLines lines;
    private readonly TextLayout textLayout = new();
    private LineWriter? writer;
    private int ownerThread;

    internal Canvas(Camera camera)
    {
        this.camera = camera;
        world = this;
        version1Lines = new Version1CanvasLines(camera);
        drawLines = new DrawCanvasLines(camera);
        lines = version1Lines;
        Screen = new Canvas(this);
    }

    private Canvas(Canvas world)
    {
        camera = world.camera;
        this.world = world;
        (version1Lines, drawLines, lines) = (world.version1Lines, world.drawLines, world.lines);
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
    internal bool Extended
    {
        get => world.lines == drawLines;
        set => world.lines = value ? drawLines : version1Lines;
    }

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
        world.lines.Rect(output, rect, color, layer, InScreenSpace);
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
        world.lines.Sprite(output, new SpriteDraw(texture, box, flipX, flipY, fallback ?? Color.Magenta, tint, source,
                                                  rotation, pivot, layer, InScreenSpace));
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
        CanvasLines.Text(output, text.AsSpan(0, drawn), x, y, size, color, align, wrapWidth, font, pixelMode, layer,
                         InScreenSpace);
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
        world.lines.Outline(output, rect, color, InScreenSpace);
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

    private string? checkedTexture;
    private bool warnedLongText;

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

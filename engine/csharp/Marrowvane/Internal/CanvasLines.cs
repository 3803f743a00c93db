using System;

namespace Marrowvane;

// The lines a Canvas's draws become, for one version of the protocol: the Canvas
// checks the arguments, its encoder (Version1CanvasLines, DrawCanvasLines) writes
// them. The outline's line and the text's (once "text" is agreed) are the same in
// both versions.
internal abstract class CanvasLines
{
    protected const int WorldSpace = 0;
    protected const int ScreenSpace = 1;

    private readonly Camera camera;

    protected CanvasLines(Camera camera) => this.camera = camera;

    // A filled rectangle, screen-space when screen is true.
    public abstract void Rect(LineWriter output, Rect rect, Color color, int layer, bool screen);

    public abstract void Sprite(LineWriter output, in SpriteDraw sprite);

    // DEBUG_RECT, always in world units.
    public void Outline(LineWriter output, Rect rect, Color color, bool screen)
    {
        output.Begin(Protocol.DebugRect);
        WriteBox(output, InWorld(rect, screen));
        WriteColor(output, color);
        output.EndLine();
    }

    // TEXT_DRAW ("text"): the text as given, already cut to what one line carries.
    public static void Text(LineWriter output, ReadOnlySpan<char> text, float x, float y, float size, Color color,
                            TextAlign align, float wrapWidth, string? font, bool pixelMode, int layer, bool screen)
    {
        output.Begin(Protocol.TextDraw);
        output.Field(layer);
        output.Field(screen ? ScreenSpace : WorldSpace);
        output.Field(x);
        output.Field(y);
        output.Field(size);
        WriteColor(output, color);
        output.Field((int)color.A);
        output.Field((int)align);
        output.Field(wrapWidth);
        output.Field(pixelMode ? 1 : 0);
        output.Field((font ?? string.Empty).AsSpan());
        output.EscapedText(text);
        output.EndLine();
    }

    // A screen-space box placed in the world through the camera as it is now.
    protected Rect InWorld(Rect box, bool screen) => screen ? camera.ScreenToWorld(box) : box;

    protected static void WriteBox(LineWriter output, Rect box)
    {
        output.Field(box.X);
        output.Field(box.Y);
        output.Field(box.Width);
        output.Field(box.Height);
    }

    protected static void WriteColor(LineWriter output, Color color)
    {
        output.Field(color.R);
        output.Field(color.G);
        output.Field(color.B);
    }
}

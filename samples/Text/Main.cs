using System.Numerics;
using Marrowvane;

namespace TextSample;

// Text: the built-in font at several sizes, the three alignments, wrapping inside a
// box measured by MeasureText, colours with alpha, pixel mode, characters beyond
// ASCII, and the box a character no font has shows as.
public sealed class Main : Game
{
    private const string Story =
        "Glyphs stand on whole pixels and are kerned (AV, To, Wa), lines wrap at spaces, and MeasureText gives the size the engine draws, to the pixel.";

    public override void Draw(Canvas canvas)
    {
        Canvas screen = canvas.Screen;
        screen.DrawText("Marrowvane text", 20, 14, 36, Color.White);
        screen.DrawText("DejaVu Sans, built in: 10 12 16 20 px", 20, 60, 16, Color.LightGray);
        float x = 20;
        foreach (int size in new[] { 10, 12, 16, 20 })
        {
            screen.DrawText("Size", x, 84, size, Color.Yellow);
            x += screen.MeasureText("Size", size).X + 12;
        }

        // A wrapped paragraph on a panel of exactly its measured size.
        const float wrap = 280;
        Vector2 story = screen.MeasureText(Story, 16, wrap);
        screen.DrawRect(20 - 6, 120 - 6, story.X + 12, story.Y + 12, new Color(60, 110, 230, 90));
        screen.DrawText(Story, 20, 120, 16, Color.White, wrapWidth: wrap);

        screen.DrawRect(470, 118, 1, 96, Color.Gray);
        screen.DrawText("Left", 470, 120, 18, Color.Cyan);
        screen.DrawText("Centre", 470, 150, 18, Color.Cyan, TextAlign.Center);
        screen.DrawText("Right", 470, 180, 18, Color.Cyan, TextAlign.Right);

        screen.DrawText("Pixel mode: no anti-aliasing", 20, 250, 16, Color.Green, pixelMode: true);
        screen.DrawText("Half alpha over a bar", 20, 276, 20, Color.Orange.WithAlpha(128), layer: 1);
        screen.DrawRect(16, 282, 260, 10, Color.Purple);
        screen.DrawText("Ünïcödé: ÆØÅ ßŒ Ωλ Жж ✓ and a missing one: \uE000", 20, 312, 16, Color.Pink);
    }
}

using System.Numerics;
using Marrowvane;

namespace BasicGame;

// The score as a row of slots in the window's top-left corner, one per coin,
// gold when collected, then the count as text; the game's title in the top-right
// corner.
// Drawn in screen space, so it stays put while the camera moves, and on a layer
// above the level and its sprites.
public static class ScoreBar
{
    public const int Layer = 10;
    private const float Margin = 16, Slot = 20, Gap = 6, Padding = 6, TextSize = 18, TitleSize = 28;
    private static readonly Color Back = new(16, 16, 22, 200);
    private static readonly Color Empty = new(70, 70, 84);
    private static readonly Color Shadow = new(0, 0, 0, 160);

    public static void Draw(Canvas canvas, int collected, int total, float windowWidth)
    {
        Canvas hud = canvas.Screen;
        string count = $"{collected} / {total}";
        // Measured as the engine will draw it, so the bar fits the text exactly.
        Vector2 countSize = hud.MeasureText(count, TextSize);
        float slots = total * Slot + (total - 1) * Gap;
        hud.DrawRect(Margin, Margin, Padding * 3 + slots + countSize.X, Slot + Padding * 2, Back, Layer);
        for (int i = 0; i < total; i++)
        {
            float x = Margin + Padding + i * (Slot + Gap);
            hud.DrawRect(x, Margin + Padding, Slot, Slot, i < collected ? Color.Yellow : Empty, Layer);
        }
        float countTop = Margin + Padding + (Slot - countSize.Y) / 2;
        hud.DrawText(count, Margin + Padding * 2 + slots, countTop, TextSize, Color.White, layer: Layer);
        DrawTitle(hud, "Marrowvane BasicGame", windowWidth - Margin, Margin, TitleSize, TextAlign.Right);
    }

    // Text with a soft shadow below it.
    public static void DrawTitle(Canvas hud, string text, float x, float top, float size, TextAlign align)
    {
        hud.DrawText(text, x + 2, top + 2, size, Shadow, align, layer: Layer);
        hud.DrawText(text, x, top, size, Color.White, align, layer: Layer);
    }
}

using Marrowvane;

namespace BasicGame;

// The score as a row of slots in the window's top-left corner, one per coin:
// gold when collected. Drawn in screen space, so it stays put while the camera
// moves, and on a layer above the level and its sprites.
public static class ScoreBar
{
    public const int Layer = 10;
    private const float Margin = 16, Slot = 20, Gap = 6, Padding = 6;
    private static readonly Color Back = new(16, 16, 22, 200);
    private static readonly Color Empty = new(70, 70, 84);

    public static void Draw(Canvas canvas, int collected, int total)
    {
        Canvas hud = canvas.Screen;
        float width = Padding * 2 + total * Slot + (total - 1) * Gap;
        hud.DrawRect(Margin, Margin, width, Slot + Padding * 2, Back, Layer);
        for (int i = 0; i < total; i++)
        {
            float x = Margin + Padding + i * (Slot + Gap);
            hud.DrawRect(x, Margin + Padding, Slot, Slot, i < collected ? Color.Yellow : Empty, Layer);
        }
    }
}

// Shapes and colours: filled and outlined rectangles, the named colours, colours made
// from numbers and from hex, alpha blending and Color.Lerp.
// Keys: none.
using Marrowvane;

namespace Shapes;

public sealed class Main : Game
{
    private static readonly Color[] Named =
    {
        Color.White, Color.LightGray, Color.Gray, Color.DarkGray, Color.Black, Color.Red, Color.Green,
        Color.Blue, Color.Yellow, Color.Orange, Color.Purple, Color.Pink, Color.Brown, Color.Cyan, Color.Magenta,
    };

    public override void Draw(Canvas canvas)
    {
        // The named colours, one swatch each.
        for (int i = 0; i < Named.Length; i++)
        {
            canvas.DrawRect(20 + i * 40, 40, 34, 34, Named[i]);
        }

        // A colour from numbers, one from hex, and an outline around each.
        canvas.DrawRect(20, 100, 120, 70, new Color(90, 200, 170));
        canvas.DrawOutline(20, 100, 120, 70, Color.White);
        canvas.DrawRect(160, 100, 120, 70, Color.FromHex("#ff8040"));
        canvas.DrawOutline(155, 95, 130, 80, Color.Yellow);

        // Alpha: three half-transparent squares over each other.
        canvas.DrawRect(320, 100, 80, 80, Color.Red.WithAlpha(140));
        canvas.DrawRect(360, 130, 80, 80, Color.Green.WithAlpha(140));
        canvas.DrawRect(400, 100, 80, 80, Color.Blue.WithAlpha(140));

        // Lerp: a gradient of 32 bars from blue to orange.
        for (int i = 0; i < 32; i++)
        {
            canvas.DrawRect(20 + i * 18, 244, 18, 60, Color.Blue.Lerp(Color.Orange, i / 31f));
        }

        canvas.Screen.DrawText("Named colours", 20, 14, 16, Color.White);
        canvas.Screen.DrawText("Color(r, g, b), FromHex, DrawOutline, WithAlpha", 20, 214, 16, Color.White);
        canvas.Screen.DrawText("Color.Blue.Lerp(Color.Orange, t)", 20, 310, 16, Color.White);
    }
}

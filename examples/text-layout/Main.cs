// Text layout: MeasureText gives the size DrawText takes, to the pixel, so text can be
// centred, boxed, wrapped to a width and cut with "..." to fit; and text in the world
// scales with the camera's zoom while screen text does not.
// Keys: Left/Right change the wrap width.
using System.Numerics;
using Marrowvane;

namespace TextLayout;

public sealed class Main : Game
{
    private const string Paragraph =
        "A paragraph wrapped to a width: lines break at spaces, and the panel behind it is exactly its measured size.";
    private float wrap = 250;

    public override void Start()
    {
        Camera.Zoom = 2;
    }

    public override void Update(float dt)
    {
        wrap = System.Math.Clamp(wrap + Input.Axis(Keys.Left, Keys.Right) * 120 * dt, 80, 600);
    }

    public override void Draw(Canvas canvas)
    {
        Canvas screen = canvas.Screen;

        // A button: a label centred in a box that fits it with a margin.
        Vector2 label = screen.MeasureText("Centred in its box", 20);
        screen.DrawRect(20, 20, label.X + 24, label.Y + 16, Color.Blue);
        screen.DrawText("Centred in its box", 20 + (label.X + 24) / 2, 28, 20, Color.White, TextAlign.Center);

        // A paragraph wrapped to a width, on a panel of its measured size.
        Vector2 size = screen.MeasureText(Paragraph, 16, wrap);
        screen.DrawRect(20, 80, size.X, size.Y, new Color(50, 60, 80));
        screen.DrawText(Paragraph, 20, 80, 16, Color.White, wrapWidth: wrap);
        screen.DrawText($"wrap {wrap:0} px -> {size.X:0} x {size.Y:0}", 20, 80 + size.Y + 6, 13, Color.Gray);

        // Cut to fit 170 pixels, with "..." at the end.
        screen.DrawOutline(390, 20, 170, 30, Color.Yellow);
        screen.DrawText(Fit(screen, "A name far too long for its field", 18, 160), 395, 24, 18, Color.Yellow);

        // World text: drawn through the camera, so at zoom 2 it is twice the size.
        canvas.DrawText("World text, zoom 2", 200, 150, 12, Color.Orange, TextAlign.Center);
    }

    // The longest start of the text that, with "...", fits the width.
    private static string Fit(Canvas canvas, string text, float size, float width)
    {
        if (canvas.MeasureText(text, size).X <= width)
        {
            return text;
        }
        int length = text.Length;
        while (length > 0 && canvas.MeasureText(text[..length] + "...", size).X > width)
        {
            length--;
        }
        return text[..length] + "...";
    }
}

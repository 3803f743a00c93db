// Mouse and wheel: the cursor position in window pixels and in the world
// (Camera.ScreenToWorldX/Y), clicks that leave marks, and the wheel that sizes the brush.
// Keys: left click stamps, right click clears, the wheel changes the brush size.
using System.Collections.Generic;
using Marrowvane;

namespace MouseWheel;

public sealed class Main : Game
{
    private readonly List<Rect> stamps = new();
    private float brush = 24;

    public override void Update(float dt)
    {
        brush = System.Math.Clamp(brush + Input.WheelY * 4, 4, 120);
        float x = Camera.ScreenToWorldX(Input.MouseX);
        float y = Camera.ScreenToWorldY(Input.MouseY);
        if (Input.WasMouseButtonPressed(MouseButton.Left))
        {
            stamps.Add(new Rect(x - brush / 2, y - brush / 2, brush, brush));
        }
        if (Input.WasMouseButtonPressed(MouseButton.Right))
        {
            stamps.Clear();
        }
    }

    public override void Draw(Canvas canvas)
    {
        for (int i = 0; i < stamps.Count; i++)
        {
            canvas.DrawRect(stamps[i], i % 2 == 0 ? Color.Orange : Color.Cyan);
        }

        // The brush under the cursor, drawn where the mouse is.
        float x = Camera.ScreenToWorldX(Input.MouseX), y = Camera.ScreenToWorldY(Input.MouseY);
        Color edge = Input.IsMouseButtonDown(MouseButton.Left) ? Color.Yellow : Color.White;
        canvas.DrawOutline(x - brush / 2, y - brush / 2, brush, brush, edge);

        Canvas screen = canvas.Screen;
        screen.DrawText($"Mouse {Input.MouseX}, {Input.MouseY}   brush {brush:0} px   stamps {stamps.Count}",
                        10, 10, 16, Color.White);
        screen.DrawText(Input.IsMouseInWindow ? "in the window" : "outside the window", 10, 30, 14, Color.Gray);
        screen.DrawText("Left: stamp   Right: clear   Wheel: brush size", 10, 336, 14, Color.Gray);
    }
}

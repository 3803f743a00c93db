// Camera follow and zoom: Camera.CenterOn keeps the player in the middle, Camera.Zoom
// scales the world (not the HUD), Camera.ClampTo keeps the view inside the level.
// Keys: arrows move, Z/X zoom in and out, R resets the zoom.
using Marrowvane;

namespace CameraZoom;

public sealed class Main : Game
{
    private static readonly Rect Level = new(0, 0, 1600, 900);
    private float x = 420, y = 300;

    public override void Start()
    {
        Camera.Zoom = 2f;
    }

    public override void Update(float dt)
    {
        x = System.Math.Clamp(x + Input.Axis(Keys.Left, Keys.Right) * 300 * dt, 0, Level.Right - 24);
        y = System.Math.Clamp(y + Input.Axis(Keys.Up, Keys.Down) * 300 * dt, 0, Level.Bottom - 24);
        if (Input.IsKeyDown(Keys.Z))
        {
            Camera.Zoom = System.MathF.Min(Camera.Zoom * (1 + dt), 4f);
        }
        if (Input.IsKeyDown(Keys.X))
        {
            Camera.Zoom = System.MathF.Max(Camera.Zoom / (1 + dt), 0.5f);
        }
        if (Input.WasKeyPressed(Keys.R))
        {
            Camera.Zoom = 1f;
        }
        Camera.CenterOn(x + 12, y + 12);
        Camera.ClampTo(Level);
    }

    public override void Draw(Canvas canvas)
    {
        // A checkered level so that the movement and the zoom show.
        for (int ty = 0; ty < Level.Height; ty += 50)
        {
            for (int tx = 0; tx < Level.Width; tx += 50)
            {
                bool light = (tx / 50 + ty / 50) % 2 == 0;
                canvas.DrawRect(tx, ty, 50, 50, light ? new Color(60, 70, 90) : new Color(45, 52, 68));
            }
        }
        canvas.DrawOutline(Level, Color.Red);
        canvas.DrawRect(x, y, 24, 24, Color.Yellow);
        canvas.Screen.DrawText($"Zoom {Camera.Zoom:0.00}  (Z/X, R resets)", 10, 10, 16, Color.White);
        canvas.Screen.DrawText($"Camera at {Camera.X:0}, {Camera.Y:0}", 10, 30, 16, Color.White);
    }
}

// Rotation and pivots: DrawSprite's rotation (degrees, clockwise) turns an image
// about its pivot: the box's centre unless given, or any point from the box's
// top-left, such as one end of it (a clock hand) or a point outside it (an orbit).
// Keys: Up/Down change the speed, Space stops and starts the turning.
using System.Numerics;
using Marrowvane;

namespace Rotation;

public sealed class Main : Game
{
    private const string Arrow = "assets/arrow.png";
    private float angle = 30, speed = 90;
    private bool turning = true;

    public override void Update(float dt)
    {
        speed += Input.Axis(Keys.Down, Keys.Up) * 90 * dt;
        if (Input.WasKeyPressed(Keys.Space))
        {
            turning = !turning;
        }
        if (turning)
        {
            angle = (angle + speed * dt) % 360;
        }
    }

    public override void Draw(Canvas canvas)
    {
        // About the centre (the default pivot).
        Marker(canvas, 120, 170);
        canvas.DrawSprite(Arrow, 120 - 64, 170 - 32, 128, 64, rotation: angle);

        // About its left end: a clock hand.
        Marker(canvas, 320, 170);
        canvas.DrawSprite(Arrow, 320, 170 - 32, 128, 64, rotation: angle - 90, pivot: new Vector2(0, 32));

        // About a point outside the box: an orbit, the arrow pointing along it.
        Marker(canvas, 520, 170);
        canvas.DrawSprite(Arrow, 520 - 32, 170 - 100, 64, 32, rotation: angle, pivot: new Vector2(32, 100));

        Canvas screen = canvas.Screen;
        screen.DrawText("pivot: centre", 120, 300, 14, Color.LightGray, TextAlign.Center);
        screen.DrawText("pivot: left end", 320, 300, 14, Color.LightGray, TextAlign.Center);
        screen.DrawText("pivot: outside", 520, 300, 14, Color.LightGray, TextAlign.Center);
        screen.DrawText($"angle {angle:0} degrees, {speed:0} a second   Up/Down speed, Space stop", 10, 10, 16, Color.White);
    }

    // A small cross where the pivot is.
    private static void Marker(Canvas canvas, float x, float y)
    {
        canvas.DrawRect(x - 6, y, 13, 1, Color.Yellow, layer: 1);
        canvas.DrawRect(x, y - 6, 1, 13, Color.Yellow, layer: 1);
    }
}

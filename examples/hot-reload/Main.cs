// Hot reload: leave this running in a window (build/bin/marrowvane examples/hot-reload),
// change Colour, Speed or the text below, and run `dotnet build examples/hot-reload`:
// the game runs the new code where it was. Fields keep their values (the angle, the
// trail); OnReloaded is called after each reload to fix up what the new code needs.
// Keys: Space reverses the turning.
using System.Collections.Generic;
using System.Numerics;
using Marrowvane;

namespace HotReload;

public sealed class Main : Game
{
    private static readonly Color Colour = Color.Orange; // change me, then rebuild
    private const float Speed = 1.5f;                    // turns a second... change me too
    private float angle;
    private float direction = 1;
    private int reloads;
    private readonly List<Vector2> trail = new();

    public override void Update(float dt)
    {
        if (Input.WasKeyPressed(Keys.Space))
        {
            direction = -direction;
        }
        angle += direction * Speed * dt;
        trail.Add(new Vector2(320 + System.MathF.Cos(angle) * 120, 190 + System.MathF.Sin(angle) * 120));
        if (trail.Count > 40)
        {
            trail.RemoveAt(0);
        }
    }

    public override void OnReloaded()
    {
        reloads++; // kept from the old code, then counted up
        Log.Info($"Reloaded ({reloads} so far); the angle went on from {angle:0.00}.");
    }

    public override void Draw(Canvas canvas)
    {
        for (int i = 0; i < trail.Count; i++)
        {
            canvas.DrawRect(trail[i].X - 4, trail[i].Y - 4, 8, 8, Colour.WithAlpha(40 + i * 5));
        }
        canvas.DrawRect(316, 186, 8, 8, Color.Gray);
        Canvas screen = canvas.Screen;
        screen.DrawText("Change Colour or Speed in Main.cs and rebuild: this keeps turning.", 10, 10, 14, Color.White);
        screen.DrawText($"Reloads so far: {reloads}   angle {angle:0.00}   Space reverses", 10, 30, 14, Color.LightGray);
    }
}

// Fixed update: FixedUpdate runs at project.json's "fixedPhysicsFps" (here 20 steps a
// second) whatever the frame rate, so the physics is the same on every machine; Update
// and Draw run once a frame. The trail marks each fixed step of a bouncing ball.
// Keys: Space throws the ball up again.
using System.Collections.Generic;
using Marrowvane;

namespace FixedStep;

public sealed class Main : Game
{
    private const float Gravity = 900, Floor = 300;
    private readonly Queue<(float X, float Y)> trail = new();
    private float x = 40, y = 60, vx = 110, vy = 0;
    private int frames, steps;

    public override void Update(float dt)
    {
        frames++;
        if (Input.WasKeyPressed(Keys.Space))
        {
            vy = -500;
        }
    }

    public override void FixedUpdate(float fixedDt)
    {
        steps++;
        vy += Gravity * fixedDt;
        x += vx * fixedDt;
        y += vy * fixedDt;
        if (y > Floor - 16)
        {
            y = Floor - 16;
            vy = -vy * 0.8f;
        }
        if (x < 0 || x > 640 - 16)
        {
            vx = -vx;
        }
        trail.Enqueue((x, y));
        if (trail.Count > 60)
        {
            trail.Dequeue();
        }
    }

    public override void Draw(Canvas canvas)
    {
        canvas.DrawRect(0, Floor, 640, 60, Color.DarkGray);
        foreach ((float tx, float ty) in trail)
        {
            canvas.DrawOutline(tx + 4, ty + 4, 8, 8, Color.Cyan.WithAlpha(160));
        }
        canvas.DrawRect(x, y, 16, 16, Color.Orange);
        canvas.Screen.DrawText($"Frames (Update): {frames}   fixed steps (FixedUpdate): {steps}", 10, 10, 16, Color.White);
        canvas.Screen.DrawText($"Each step is {FixedDeltaTime * 1000:0} ms   Space: throw", 10, 30, 14, Color.Gray);
    }
}

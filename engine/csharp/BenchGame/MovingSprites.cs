using System;
using Marrowvane;

namespace BenchGame;

// The end-to-end scene: Count moving 32x32 sprites with soft alpha edges
// bouncing around a 1280x720 window, the same scene engine/bench/love draws in
// LOVE. Count comes from MARROWVANE_BENCH_SPRITES (1,000 when unset). The
// positions follow a fixed seed, so every run draws the same frames.
public sealed class MovingSprites : Game
{
    private const float Width = 1280f;
    private const float Height = 720f;
    private const float Side = 32f;

    private readonly float[] x;
    private readonly float[] y;
    private readonly float[] vx;
    private readonly float[] vy;

    public MovingSprites()
    {
        int count = int.TryParse(Environment.GetEnvironmentVariable("MARROWVANE_BENCH_SPRITES"), out int n) ? n : 1000;
        x = new float[count];
        y = new float[count];
        vx = new float[count];
        vy = new float[count];
        var random = new Random(17);
        for (int i = 0; i < count; i++)
        {
            x[i] = random.NextSingle() * (Width - Side);
            y[i] = random.NextSingle() * (Height - Side);
            vx[i] = (random.NextSingle() - 0.5f) * 200f;
            vy[i] = (random.NextSingle() - 0.5f) * 200f;
        }
    }

    public override void Update(float dt)
    {
        for (int i = 0; i < x.Length; i++)
        {
            x[i] += vx[i] * dt;
            y[i] += vy[i] * dt;
            if (x[i] < 0f || x[i] > Width - Side)
            {
                vx[i] = -vx[i];
            }
            if (y[i] < 0f || y[i] > Height - Side)
            {
                vy[i] = -vy[i];
            }
        }
    }

    public override void Draw(Canvas canvas)
    {
        for (int i = 0; i < x.Length; i++)
        {
            canvas.DrawSprite("assets/ball.png", x[i], y[i], Side, Side);
        }
    }
}

// Record and replay as a test: a session recorded in a window (run.replay here was
// written by hand, in the same lines),
//   build/bin/marrowvane --fixed-dt=0.0166667 --record=examples/replay-test/run.replay examples/replay-test
// plays back headless with the same time steps and input, so it draws the same pictures:
//   build/bin/marrowvane --headless --replay=examples/replay-test/run.replay \
//     --screenshot-at=300:frame-300.png examples/replay-test
// and a test compares them with committed ones (as ./test.sh does with this example's
// picture). The gems are placed by a Random with a fixed seed, so a run is the same.
// Keys: arrows move, and picking up all five gems wins.
using System.Collections.Generic;
using Marrowvane;

namespace ReplayTest;

public sealed class Main : Game
{
    private readonly List<Rect> gems = new();
    private readonly List<(float X, float Y)> path = new();
    private float x = 300, y = 160;

    public override void Start()
    {
        var random = new System.Random(7); // a fixed seed: the same gems every run
        for (int i = 0; i < 5; i++)
        {
            gems.Add(new Rect(random.Next(40, 580), random.Next(60, 300), 16, 16));
        }
    }

    public override void Update(float dt)
    {
        x += Input.Axis(Keys.Left, Keys.Right) * 200 * dt;
        y += Input.Axis(Keys.Up, Keys.Down) * 200 * dt;
        var player = new Rect(x, y, 24, 24);
        gems.RemoveAll(gem => gem.Overlaps(player));
        if (FrameCount % 4 == 0)
        {
            path.Add((x + 10, y + 10));
        }
    }

    public override void Draw(Canvas canvas)
    {
        foreach ((float px, float py) in path)
        {
            canvas.DrawRect(px, py, 4, 4, Color.Blue.WithAlpha(120));
        }
        foreach (Rect gem in gems)
        {
            canvas.DrawRect(gem, Color.Pink);
        }
        canvas.DrawRect(x, y, 24, 24, Color.Yellow);
        string state = gems.Count == 0 ? "All gems picked up!" : $"Gems left: {gems.Count}";
        canvas.Screen.DrawText($"{state}   frame {FrameCount}", 10, 10, 16, Color.White);
    }
}

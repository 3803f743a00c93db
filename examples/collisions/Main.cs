// Collisions: boxes added to Colliders each frame; the engine calls OnCollisionBegin
// when two start to overlap and OnCollisionEnd when they part, once from each side.
// ShowColliders outlines every box. Keys: arrows move the blue box, F1 shows or hides
// the collider outlines.
using System.Collections.Generic;
using Marrowvane;

namespace Collisions;

public sealed class Main : Game
{
    private const int Player = 0;
    private readonly Rect[] boxes = { new(100, 120, 60, 60), new(300, 100, 80, 80), new(420, 220, 120, 40) };
    private readonly HashSet<int> touching = new();
    private readonly List<string> events = new();
    private float x = 130, y = 140;

    public override void Start()
    {
        ShowColliders = true;
    }

    public override void Update(float dt)
    {
        x += Input.Axis(Keys.Left, Keys.Right) * 200 * dt;
        y += Input.Axis(Keys.Up, Keys.Down) * 200 * dt;
        if (Input.WasKeyPressed(Keys.F1))
        {
            ShowColliders = !ShowColliders;
        }
        Colliders.Add(Player, x, y, 40, 40);
        for (int i = 0; i < boxes.Length; i++)
        {
            Colliders.Add(i + 1, boxes[i]);
        }
    }

    public override void OnCollisionBegin(int id, int otherId)
    {
        if (id == Player)
        {
            touching.Add(otherId);
            events.Add($"begin: box {otherId}");
        }
    }

    public override void OnCollisionEnd(int id, int otherId)
    {
        if (id == Player)
        {
            touching.Remove(otherId);
            events.Add($"end: box {otherId}");
        }
    }

    public override void Draw(Canvas canvas)
    {
        for (int i = 0; i < boxes.Length; i++)
        {
            canvas.DrawRect(boxes[i], touching.Contains(i + 1) ? Color.Red : Color.Gray);
        }
        canvas.DrawRect(x, y, 40, 40, Color.Blue);
        canvas.Screen.DrawText($"Touching: {touching.Count}   arrows move, F1 outlines", 10, 10, 16, Color.White);
        for (int i = System.Math.Max(0, events.Count - 5), row = 0; i < events.Count; i++, row++)
        {
            canvas.Screen.DrawText(events[i], 10, 280 + row * 15, 13, Color.LightGray);
        }
    }
}

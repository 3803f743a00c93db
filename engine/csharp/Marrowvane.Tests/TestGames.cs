using System;
using System.Collections.Generic;
using Marrowvane;

namespace Marrowvane.Tests;

// Small games the tests load by name, from this test assembly.

public sealed class RecordingGame : Game
{
    public List<string> Calls { get; } = new();

    public override void Start() => Calls.Add("Start");
    public override void FixedUpdate(float fixedDt) => Calls.Add("FixedUpdate");
    public override void Update(float dt) => Calls.Add($"Update {dt}");
    public override void Draw(Canvas canvas) => Calls.Add("Draw");
    public override void OnCollisionBegin(int id, int otherId) => Calls.Add($"Collision {id} {otherId}");
    public override void OnCollisionEnd(int id, int otherId) => Calls.Add($"End {id} {otherId}");
    public override void Stop() => Calls.Add("Stop");
}

public sealed class ThrowingGame : Game
{
    public int Updates { get; private set; }

    public override void Update(float dt)
    {
        Updates++;
        throw new InvalidOperationException("boom\nsecond line");
    }

    public override void Draw(Canvas canvas) => canvas.DrawRect(1.5f, 2, 3, 4, Color.White);
}

public sealed class ThrowingStartGame : Game
{
    public override void Start() => throw new ArgumentException("bad start");
}

public sealed class ThrowingConstructorGame : Game
{
    public ThrowingConstructorGame() => throw new InvalidOperationException("no way");
}

public abstract class AbstractGame : Game
{
}

public sealed class NotAGame
{
}

public sealed class NoDefaultConstructorGame : Game
{
    public NoDefaultConstructorGame(int level) => _ = level;
}

public sealed class DrawingGame : Game
{
    public override void Draw(Canvas canvas)
    {
        canvas.DrawRect(1.5f, -2.25f, 0.1f, 1e-5f, new Color(1, 2, 3));
        canvas.DrawSprite("assets/é.png", 10, 20, 32, 32, flipX: true, fallback: new Color(300, -5, 128));
        canvas.DrawOutline(new Rect(0, 0, 8, 8), Color.Red);
    }
}

// Uses what the "draw" and "quit" extensions carry, so that a session shows
// which of them the engine agreed to.
public sealed class ExtendedGame : Game
{
    public override void Draw(Canvas canvas)
    {
        canvas.DrawRect(1, 2, 3, 4, new Color(10, 20, 30, 200), layer: 1);
        Quit();
    }
}

public sealed class ConsoleGame : Game
{
    public override void Update(float dt)
    {
        Console.Write("half ");
        Console.WriteLine("a line");
        Console.Error.WriteLine("oops");
    }
}

public sealed class TrackingScene : Scene
{
    public List<string> Calls { get; } = new();
    public Action<TrackingScene>? OnEnter { get; set; }
    public Action<TrackingScene>? OnUpdate { get; set; }

    public override void Enter()
    {
        Calls.Add("Enter");
        OnEnter?.Invoke(this);
    }

    public override void Exit() => Calls.Add("Exit");

    public override void Update(float dt)
    {
        Calls.Add("Update");
        OnUpdate?.Invoke(this);
    }

    public override void Draw(Canvas canvas) => Calls.Add("Draw");
    public override void OnCollisionBegin(int id, int otherId) => Calls.Add($"Collision {id} {otherId}");
    public override void OnCollisionEnd(int id, int otherId) => Calls.Add($"End {id} {otherId}");
}

// Adds scenes in Start as a game would; the test reaches them through Scenes.
public sealed class SceneGame : Game
{
    public Action<SceneGame>? OnStart { get; set; }

    public override void Start()
    {
        AddScene("Menu", new TrackingScene());
        AddScene("Level", new TrackingScene());
        OnStart?.Invoke(this);
    }

    public TrackingScene Scene(string name) => (TrackingScene)FindScene(name)!;
}

public sealed class SceneWithStartChoiceGame : Game
{
    public override void Start()
    {
        AddScene("Menu", new TrackingScene());
        AddScene("Level", new TrackingScene());
        SwitchScene("Level");
    }
}

public sealed class CrashingThreadGame : Game
{
    public override void Update(float dt)
    {
        var worker = new System.Threading.Thread(() => throw new InvalidOperationException("worker failed"));
        worker.Start();
        worker.Join();
    }
}

// Hot reload: a game whose state must come over to the reloaded code.
public sealed class ReloadingGame : Game
{
    private int frames;
    private readonly List<ReloadedItem> items = new();
    private Action? pointsToOldCode;

    public override void Start()
    {
        AddScene("Only", new ReloadingScene());
        pointsToOldCode = () => frames++;
    }

    public override void Update(float dt)
    {
        frames++;
        items.Add(new ReloadedItem { Number = frames });
    }

    public override void OnReloaded()
    {
        bool sameType = items.Count > 0 && items[0].GetType() == typeof(ReloadedItem);
        Log.Info($"reloaded: frames={frames} items={items.Count} new code={sameType} delegate={(pointsToOldCode == null ? "dropped" : "kept")} scene={CurrentScene?.Name}:{((ReloadingScene)CurrentScene!).Entered}");
    }
}

public sealed class ReloadedItem
{
    public int Number;
}

public sealed class ReloadingScene : Scene
{
    public int Entered { get; private set; }

    public override void Enter() => Entered++;

    public override void OnReloaded() => Log.Info($"scene reloaded: game is the new one={Game.GetType() == typeof(ReloadingGame)}");
}

// An error whose message changes every frame: it must still count as one error.
public sealed class ChangingErrorGame : Game
{
    public override void Update(float dt) => throw new InvalidOperationException($"frame {FrameCount} failed");
}

// Hot reload, again and again: a game with a megabyte of statics, which each
// load of its code has anew, and the state a game carries.
public sealed class SoakGame : Game
{
    private static readonly byte[] Statics = new byte[1 << 20];
    private readonly List<ReloadedItem> items = new();

    public override void Update(float dt)
    {
        Statics[FrameCount % Statics.Length]++;
        if (items.Count < 100)
        {
            items.Add(new ReloadedItem { Number = items.Count });
        }
    }

    public override void Draw(Canvas canvas) => canvas.DrawText($"{items.Count}", 0, 0, 16, Color.White);
}

// Handlers to its own code in a list: a reload drops them, and the old code goes.
public sealed class HandlerListGame : Game
{
    private readonly List<Action> handlers = new();

    public override void Start() => handlers.Add(() => Log.Info("handled"));
}

// A delegate to its own code inside a framework value carried as it is: the old
// code cannot go, and the warning names the field.
public sealed class OldCodeHoldingGame : Game
{
    private (int Count, Action Handler) pair;

    public override void Start() => pair = (1, () => Log.Info("handled"));

    public override void Update(float dt) => pair.Count++;
}

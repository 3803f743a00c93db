using System;
using System.Linq;

namespace Marrowvane;

// Drives one game for the script host: start, the event lines of a frame, one
// frame per FRAME line, stop. Everything the game produces goes into the frame's
// LineWriter; the caller adds the protocol words and flushes. Every call into game
// code is guarded: an exception is reported and the next call goes ahead.
internal sealed class GameRunner
{
    // A scene whose Enter switches again is followed this many times in a row at most.
    public const int MaxSceneSwitchesInARow = 16;

    private static readonly Color OutlineColor = new(0, 255, 0);

    private Game game;
    private readonly LineWriter writer;
    private readonly GameErrorLog errors = new();
    private readonly FixedStepAccumulator accumulator;
    private readonly CollisionTracker tracker = new();
    private bool warnedMalformedFrame;
    private bool quitHandled;
    private bool stopped;

    public GameRunner(Game game, GameSettings settings, LineWriter writer)
    {
        this.game = game;
        this.writer = writer;
        accumulator = new FixedStepAccumulator(settings.FixedDeltaTime);
        game.ProjectDirectory = settings.ProjectDirectory;
        game.StartSceneName = settings.StartScene;
        game.FixedDeltaTime = settings.FixedDeltaTime;
        game.Camera.X = settings.CameraX;
        game.Camera.Y = settings.CameraY;
        game.Camera.ViewWidth = settings.ViewWidth;
        game.Camera.ViewHeight = settings.ViewHeight;
        game.Input.SetWindowSize((int)settings.ViewWidth, (int)settings.ViewHeight);
        game.Log.Attach(writer);
        game.Canvas.Attach(writer);
        game.Audio.Attach(writer, game.Log);
        game.Canvas.Fonts.ProjectDirectory = settings.ProjectDirectory;
        game.Canvas.Fonts.Log = game.Log;
        game.Colliders.Attach();
    }

    public bool Started { get; private set; }

    public Game Game => game;

    // What the engine agreed to; None speaks version 1.
    public ProtocolExtensions Extensions { get; private set; }

    // The new code's game after a hot reload, holding the old one's state (the
    // script host's StateCopier made it): from now on it gets the calls, first
    // OnReloaded, on the game and then on every scene.
    public void Replace(Game reloaded)
    {
        errors.Flush(writer);
        game = reloaded;
        Call(game, "OnReloaded", game, static g => g.OnReloaded(), switchScenes: false);
        foreach (Scene scene in game.Scenes)
        {
            Call(scene, "OnReloaded", scene, static s => s.OnReloaded(), switchScenes: false);
        }
        ApplySceneSwitch();
        game.Log.Drain();
    }

    // The engine loaded this font file again (FONT_CHANGED, extension "fonts"):
    // MeasureText reads it again, as the engine draws it from this frame on.
    public void FontChanged(ReadOnlySpan<byte> font) => game.Canvas.Fonts.Forget(System.Text.Encoding.UTF8.GetString(font));

    public void Agree(ProtocolExtensions extensions)
    {
        Extensions = extensions;
        game.Input.ReportsEvents = (extensions & ProtocolExtensions.Input) != 0;
        game.Canvas.Extended = (extensions & ProtocolExtensions.Draw) != 0;
        game.Audio.Extended = (extensions & ProtocolExtensions.Audio) != 0;
        game.Audio.Crossfades = (extensions & ProtocolExtensions.Crossfade) != 0;
        game.Canvas.TextAgreed = (extensions & ProtocolExtensions.Text) != 0;
    }

    public void Start()
    {
        if (Started)
        {
            return;
        }
        Started = true;
        game.Audio.SendStartVolumes();
        // A scene chosen in Start is the default, applied after the command line's.
        Call(game, "Start", game, static g => g.Start(), switchScenes: false);
        EnterStartScene();
        game.Log.Drain();
    }

    // An input or gamepad line of the next frame; false when it is none of an
    // agreed extension or cannot be read.
    public bool TryEvent(ReadOnlySpan<byte> line)
    {
        if ((Extensions & (ProtocolExtensions.Input | ProtocolExtensions.Gamepad)) == 0)
        {
            return false;
        }
        game.Input.BeginFrame();
        return EventLine.TryApply(line, game.Input, Extensions);
    }

    // One frame from the engine's FRAME line.
    public void Frame(ReadOnlySpan<byte> frameLine)
    {
        game.Input.BeginFrame();
        bool readable = FrameLine.TryRead(frameLine, game.Input, out float dt);
        game.Input.EndFrame();
        if (!readable && !warnedMalformedFrame)
        {
            warnedMalformedFrame = true;
            game.Log.Warn($"Unreadable parts of a FRAME line were taken as zero or empty: {System.Text.Encoding.UTF8.GetString(frameLine)}");
        }
        Frame(dt);
    }

    private void Frame(float dt)
    {
        Start();
        game.FrameCount++;
        game.Time += dt;
        game.Colliders.Clear();

        int steps = accumulator.Advance(dt);
        float step = accumulator.Step;
        for (int i = 0; i < steps; i++)
        {
            bool ok = Call(game, "FixedUpdate", (game, step), static s => s.game.FixedUpdate(s.step));
            ok &= CallScene("FixedUpdate", step, static (scene, fixedDt) => scene.FixedUpdate(fixedDt));
            if (!ok)
            {
                break; // one report per frame is enough
            }
        }
        Call(game, "Update", (game, dt), static s => s.game.Update(s.dt));
        CallScene("Update", dt, static (scene, frameDt) => scene.Update(frameDt));
        Canvas canvas = game.Canvas;
        Call(game, "Draw", (game, canvas), static s => s.game.Draw(s.canvas));
        CallScene("Draw", canvas, static (scene, c) => scene.Draw(c));

        FinishFrame();
    }

    public void Stop()
    {
        if (stopped)
        {
            return;
        }
        stopped = true;
        Scene? scene = game.CurrentScene;
        if (Started && scene != null)
        {
            Call(scene, "Exit", scene, static s => s.Exit());
        }
        Call(game, "Stop", game, static g => g.Stop());
        errors.Flush(writer);
        game.Log.Drain();
    }

    // Colliders and collision events, collider outlines, the camera, a quit request.
    private void FinishFrame()
    {
        ColliderList colliders = game.Colliders;
        tracker.Update(colliders);
        foreach (Collider collider in colliders)
        {
            Rect box = collider.Box;
            writer.Begin(Protocol.Collider);
            writer.Field(collider.Id);
            writer.Field(box.X);
            writer.Field(box.Y);
            writer.Field(box.Width);
            writer.Field(box.Height);
            writer.EndLine();
            if (game.ShowColliders)
            {
                game.Canvas.DrawOutline(box, OutlineColor);
            }
        }
        // Handlers may add colliders, and the tracker reuses its lists.
        var began = tracker.Began.Count > 0 ? tracker.Began.ToArray() : null;
        var ended = tracker.Ended.Count > 0 ? tracker.Ended.ToArray() : null;
        if (began != null)
        {
            Call(game, "OnCollisionBegin", (game, began), static s => Report(s.began, s.game.OnCollisionBegin));
            CallScene("OnCollisionBegin", began, static (scene, pairs) => Report(pairs, scene.OnCollisionBegin));
        }
        if (ended != null)
        {
            Call(game, "OnCollisionEnd", (game, ended), static s => Report(s.ended, s.game.OnCollisionEnd));
            CallScene("OnCollisionEnd", ended, static (scene, pairs) => Report(pairs, scene.OnCollisionEnd));
        }

        Camera camera = game.Camera;
        writer.Begin(Protocol.Camera);
        writer.Field(camera.X);
        writer.Field(camera.Y);
        writer.Field(camera.Zoom);
        writer.Field(camera.ViewWidth);
        writer.Field(camera.ViewHeight);
        writer.EndLine();
        HandleQuit();
        errors.EndFrame(writer, (Extensions & ProtocolExtensions.Errors) != 0);
        game.Log.Drain();
    }

    private static void Report((int Id, int OtherId)[] pairs, Action<int, int> handler)
    {
        foreach (var (id, otherId) in pairs)
        {
            handler(id, otherId);
        }
    }

    // Once per run: QUIT to an engine that agreed to it, else one warning.
    private void HandleQuit()
    {
        if (!game.QuitRequested || quitHandled)
        {
            return;
        }
        quitHandled = true;
        if ((Extensions & ProtocolExtensions.Quit) != 0)
        {
            writer.Word(Protocol.Quit);
        }
        else
        {
            game.Log.Warn("Quit was asked for, but this engine cannot end the run on request; close the window instead.");
        }
    }

    private void EnterStartScene()
    {
        Scene? chosen = game.TakePendingScene();
        string name = game.StartSceneName;
        if (name.Length > 0 && game.Scenes.Count > 0)
        {
            Scene? named = game.FindScene(name);
            if (named != null)
            {
                chosen = named;
            }
            else
            {
                chosen ??= game.Scenes[0];
                game.Log.Warn($"Start scene '{name}' is not one of the game's scenes " +
                              $"({string.Join(", ", game.Scenes.Select(s => s.Name))}); starting in '{chosen.Name}'.");
            }
        }
        chosen ??= game.Scenes.Count > 0 ? game.Scenes[0] : null;
        if (chosen != null)
        {
            game.RequestScene(chosen);
            ApplySceneSwitch();
        }
    }

    private void ApplySceneSwitch()
    {
        for (int i = 0; i < MaxSceneSwitchesInARow && game.HasPendingScene; i++)
        {
            Scene next = game.TakePendingScene()!;
            Scene? previous = game.CurrentScene;
            if (previous != null)
            {
                Call(previous, "Exit", previous, static s => s.Exit(), switchScenes: false);
            }
            game.CurrentScene = next;
            Call(next, "Enter", next, static s => s.Enter(), switchScenes: false);
        }
        if (game.HasPendingScene)
        {
            game.TakePendingScene();
            game.Log.Warn($"Scenes kept switching on entry; staying in '{game.CurrentScene?.Name}'.");
        }
    }

    private bool CallScene<TArg>(string method, TArg arg, Action<Scene, TArg> action)
    {
        Scene? scene = game.CurrentScene;
        return scene == null || Call(scene, method, (scene, arg, action), static s => s.action(s.scene, s.arg));
    }

    // Runs one call into game code; reports its exception, then applies a scene
    // switch it asked for.
    private bool Call<TState>(object owner, string method, TState state, Action<TState> action, bool switchScenes = true)
    {
        bool ok = true;
        try
        {
            action(state);
        }
        catch (Exception exception)
        {
            ok = false;
            errors.Report(writer, $"{owner.GetType().Name}.{method}", exception);
        }
        if (switchScenes)
        {
            ApplySceneSwitch();
        }
        return ok;
    }
}

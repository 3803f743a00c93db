using System;
using System.Collections.Generic;
using System.Linq;

namespace Marrowvane;

/// <summary>
/// The base of a game's main class (the "mainClass" of project.json). The engine creates
/// it with its public parameterless constructor, calls <see cref="Start"/> once, and then
/// every frame: <see cref="GameBase.FixedUpdate"/> zero or more times, <see cref="GameBase.Update"/> once,
/// <see cref="GameBase.Draw"/> once, then <see cref="GameBase.OnCollisionBegin"/> for new contacts and
/// <see cref="GameBase.OnCollisionEnd"/> for contacts that ended. Each call
/// goes to the game first and then to its current <see cref="Scene"/>, if it has scenes.
/// An exception thrown by any of them is reported on the engine's console and the game
/// goes on with the next call.
/// </summary>
public abstract class Game : GameBase
{
    private readonly List<Scene> scenes = new();
    private Scene? pendingScene;
    internal volatile bool quitRequested;

    // What GameBase shows of the game and of its scenes.
    internal readonly Input input = new();
    internal readonly Camera camera = new();
    internal readonly Audio audio = new();
    internal readonly Logger log = new();
    internal readonly ColliderList colliders = new();
    internal bool showColliders;
    internal string projectDirectory = string.Empty;
    internal float fixedDeltaTime = 1f / 60f;
    internal double time;
    internal long frameCount;

    /// <summary>Creates the game; the engine does this with the main class's parameterless constructor.</summary>
    protected Game()
    {
        Canvas = new Canvas(Camera);
    }

    // The one canvas, handed to every Draw.
    internal Canvas Canvas { get; }

    /// <summary>The start scene that project.json names; may be empty.</summary>
    public string StartSceneName { get; internal set; } = string.Empty;

    /// <summary>The scene that receives the calls after the game, or null while there is none.</summary>
    public Scene? CurrentScene { get; internal set; }

    /// <summary>The scenes added so far, in the order they were added.</summary>
    public IReadOnlyList<Scene> Scenes => scenes;

    /// <summary>Called once, before the first frame. Add scenes here.</summary>
    public virtual void Start()
    {
    }

    private protected override Game Owner => this;

    /// <summary>Called once when the engine shuts the game down. Keep it short: the engine waits 300 ms.</summary>
    public virtual void Stop()
    {
    }

    /// <summary>
    /// Adds a scene under a name. The first scene added is the default one; the game
    /// starts in the scene project.json names, else in the one chosen with
    /// <see cref="GameBase.SwitchScene"/> during <see cref="Start"/>, else in the default.
    /// </summary>
    /// <exception cref="ArgumentException">The name is empty or taken, or the scene belongs to a game already.</exception>
    public void AddScene(string name, Scene scene)
    {
        ArgumentNullException.ThrowIfNull(name);
        ArgumentNullException.ThrowIfNull(scene);
        if (name.Length == 0)
        {
            throw new ArgumentException("A scene needs a name.", nameof(name));
        }
        if (FindScene(name) != null)
        {
            throw new ArgumentException($"There is a scene named '{name}' already.", nameof(name));
        }
        if (scene.Game != null)
        {
            throw new ArgumentException($"This scene was added already, as '{scene.Name}'.", nameof(scene));
        }
        scene.Bind(this, name);
        scenes.Add(scene);
    }

    internal void Switch(string name)
    {
        ArgumentNullException.ThrowIfNull(name);
        pendingScene = FindScene(name) ?? throw new ArgumentException(
            $"No scene named '{name}'. Scenes: {string.Join(", ", scenes.Select(s => s.Name))}.", nameof(name));
    }

    /// <summary>The scene with this name, or null.</summary>
    public Scene? FindScene(string name) => scenes.FirstOrDefault(s => s.Name == name);

    internal bool QuitRequested => quitRequested;

    internal bool HasPendingScene => pendingScene != null;

    internal void RequestScene(Scene scene) => pendingScene = scene;

    internal Scene? TakePendingScene()
    {
        Scene? next = pendingScene;
        pendingScene = null;
        return next;
    }
}

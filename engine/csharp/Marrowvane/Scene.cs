namespace Marrowvane;

/// <summary>
/// One part of a game (a menu, a level) with the same calls as <see cref="Game"/>. Add
/// scenes with <see cref="Game.AddScene"/> and move between them with
/// <see cref="SwitchScene"/>; only the current scene receives calls, right after
/// the game. Its members (<see cref="Input"/>, <see cref="Camera"/>, <see cref="Time"/>,
/// ...) are its game's.
/// </summary>
public abstract class Scene
{
    /// <summary>The game this scene was added to; null until then.</summary>
    public Game Game { get; private set; } = null!;

    /// <summary>The name it was added under.</summary>
    public string Name { get; private set; } = string.Empty;

    /// <summary>The game's input: keyboard, mouse, window and gamepads.</summary>
    public Input Input => Game.Input;

    /// <summary>The game's camera.</summary>
    public Camera Camera => Game.Camera;

    /// <summary>The game's logger.</summary>
    public Logger Log => Game.Log;

    /// <summary>The game's <see cref="Game.Audio"/>.</summary>
    public Audio Audio => Game.Audio;

    /// <summary>The game's collider list for this frame.</summary>
    public ColliderList Colliders => Game.Colliders;

    /// <summary>The game's collider outlines switch; see <see cref="Game.ShowColliders"/>.</summary>
    public bool ShowColliders
    {
        get => Game.ShowColliders;
        set => Game.ShowColliders = value;
    }

    /// <summary>The game's time in seconds since it started; see <see cref="Game.Time"/>.</summary>
    public double Time => Game.Time;

    /// <summary>The game's frames run so far; see <see cref="Game.FrameCount"/>.</summary>
    public long FrameCount => Game.FrameCount;

    /// <summary>The time step of <see cref="FixedUpdate"/>, in seconds.</summary>
    public float FixedDeltaTime => Game.FixedDeltaTime;

    /// <summary>The project directory (also the working directory).</summary>
    public string ProjectDirectory => Game.ProjectDirectory;

    /// <summary>Switches the game to the named scene; see <see cref="Game.SwitchScene"/>.</summary>
    /// <exception cref="System.ArgumentException">No scene has that name.</exception>
    public void SwitchScene(string name) => Game.SwitchScene(name);

    /// <summary>Ends the run; see <see cref="Game.Quit"/>.</summary>
    public void Quit() => Game.Quit();

    /// <summary>Called each time the scene becomes the current one.</summary>
    public virtual void Enter()
    {
    }

    /// <summary>Called each time the scene stops being the current one.</summary>
    public virtual void Exit()
    {
    }

    /// <summary>Called once per frame while current; see <see cref="Game.Update"/>.</summary>
    public virtual void Update(float dt)
    {
    }

    /// <summary>Called at the fixed rate while current; see <see cref="Game.FixedUpdate"/>.</summary>
    public virtual void FixedUpdate(float fixedDt)
    {
    }

    /// <summary>Called once per frame while current, after the game's own Draw.</summary>
    public virtual void Draw(Canvas canvas)
    {
    }

    /// <summary>New contacts while current; see <see cref="Game.OnCollisionBegin"/>.</summary>
    public virtual void OnCollisionBegin(int id, int otherId)
    {
    }

    /// <summary>Ended contacts while current; see <see cref="Game.OnCollisionEnd"/>.</summary>
    public virtual void OnCollisionEnd(int id, int otherId)
    {
    }

    /// <summary>
    /// Called on every scene after a hot reload, after <see cref="Game.OnReloaded"/>; see there.
    /// <see cref="Enter"/> is not called again.
    /// </summary>
    public virtual void OnReloaded()
    {
    }

    internal void Bind(Game game, string name)
    {
        Game = game;
        Name = name;
    }
}

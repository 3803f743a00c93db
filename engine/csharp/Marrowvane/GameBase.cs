namespace Marrowvane;

/// <summary>
/// What a <see cref="Game"/> and its <see cref="Scene"/>s share: the calls the engine makes every
/// frame (<see cref="Update"/>, <see cref="FixedUpdate"/>, <see cref="Draw"/>, the collision calls,
/// <see cref="OnReloaded"/>) and the members they read (<see cref="Input"/>, <see cref="Camera"/>,
/// <see cref="Audio"/>, <see cref="Log"/>, <see cref="Colliders"/>, <see cref="Time"/>, ...). A scene's
/// members are its game's. Derive from <see cref="Game"/> or <see cref="Scene"/>, not from this class.
/// </summary>
public abstract class GameBase
{
    private protected GameBase()
    {
    }

    // The game whose input, camera, time and scenes these are: the game itself, or a scene's game.
    private protected abstract Game Owner { get; }

    /// <summary>Keyboard, mouse, window and gamepads for this frame.</summary>
    public Input Input => Owner.input;

    /// <summary>The camera; its start position is the project's "x" and "y".</summary>
    public Camera Camera => Owner.camera;

    /// <summary>Sound effects, music and volumes.</summary>
    public Audio Audio => Owner.audio;

    /// <summary>Lines for the engine's console.</summary>
    public Logger Log => Owner.log;

    /// <summary>This frame's colliders; see <see cref="ColliderList"/>.</summary>
    public ColliderList Colliders => Owner.colliders;

    /// <summary>When true, every collider is drawn as a green outline, on top of everything.</summary>
    public bool ShowColliders
    {
        get => Owner.showColliders;
        set => Owner.showColliders = value;
    }

    /// <summary>The project directory (also the working directory).</summary>
    public string ProjectDirectory
    {
        get => Owner.projectDirectory;
        internal set => Owner.projectDirectory = value;
    }

    /// <summary>The time step of <see cref="FixedUpdate"/>, in seconds.</summary>
    public float FixedDeltaTime
    {
        get => Owner.fixedDeltaTime;
        internal set => Owner.fixedDeltaTime = value;
    }

    /// <summary>Seconds of game time since <see cref="Game.Start"/>: the sum of all frame time steps (a double, so it keeps its precision over long runs).</summary>
    public double Time
    {
        get => Owner.time;
        internal set => Owner.time = value;
    }

    /// <summary>Frames run so far; 1 during the first frame.</summary>
    public long FrameCount
    {
        get => Owner.frameCount;
        internal set => Owner.frameCount = value;
    }

    /// <summary>
    /// Makes the named scene the current one once the running call returns: the old
    /// scene's <see cref="Scene.Exit"/> and the new one's <see cref="Scene.Enter"/> run
    /// then. Switching to the current scene enters it again (a restart).
    /// </summary>
    /// <exception cref="System.ArgumentException">No scene has that name.</exception>
    public void SwitchScene(string name) => Owner.Switch(name);

    /// <summary>
    /// Ends the run as if the player had closed the window: the engine shows this frame,
    /// then shuts the game down (<see cref="Game.Stop"/> is called). Safe from any thread.
    /// An engine that cannot end the run on request ignores it, with one warning.
    /// </summary>
    public void Quit() => Owner.quitRequested = true;

    /// <summary>Called once per frame with the frame's time step in seconds: the game's, then its current scene's.</summary>
    public virtual void Update(float dt)
    {
    }

    /// <summary>
    /// Called at a fixed rate (project.json's "fixedPhysicsFps"): zero or more times per
    /// frame, before <see cref="Update"/>, at most 8 times in one frame.
    /// </summary>
    public virtual void FixedUpdate(float fixedDt)
    {
    }

    /// <summary>Called once per frame after <see cref="Update"/>: draw the whole frame here (a scene draws after its game).</summary>
    public virtual void Draw(Canvas canvas)
    {
    }

    /// <summary>
    /// Called at the end of a frame for each pair of colliders that began to overlap,
    /// once from each side: (player, coin) and (coin, player).
    /// </summary>
    public virtual void OnCollisionBegin(int id, int otherId)
    {
    }

    /// <summary>
    /// Called at the end of a frame for each pair of colliders that stopped overlapping
    /// (or of which one was not added this frame), once from each side.
    /// </summary>
    public virtual void OnCollisionEnd(int id, int otherId)
    {
    }

    /// <summary>
    /// Called after the engine switched the running game to newly built code (hot reload),
    /// on the game and then on every scene: this is the new code's object, holding the old
    /// one's field values where a field of the same name and type still exists; fields that
    /// are new have their initial values. <see cref="Game.Start"/> and <see cref="Scene.Enter"/>
    /// are not called again. Override it to fix up what the new code needs.
    /// </summary>
    public virtual void OnReloaded()
    {
    }
}

namespace Marrowvane;

/// <summary>
/// One part of a game (a menu, a level) with the same calls as <see cref="Game"/> (both derive
/// from <see cref="GameBase"/>). Add scenes with <see cref="Game.AddScene"/> and move between
/// them with <see cref="GameBase.SwitchScene"/>; only the current scene receives calls, right
/// after the game. Its members (<see cref="GameBase.Input"/>, <see cref="GameBase.Camera"/>,
/// <see cref="GameBase.Time"/>, ...) are its game's.
/// </summary>
public abstract class Scene : GameBase
{
    /// <summary>The game this scene was added to; null until then.</summary>
    public Game Game { get; private set; } = null!;

    /// <summary>The name it was added under.</summary>
    public string Name { get; private set; } = string.Empty;

    private protected override Game Owner => Game;

    /// <summary>Called each time the scene becomes the current one.</summary>
    public virtual void Enter()
    {
    }

    /// <summary>Called each time the scene stops being the current one.</summary>
    public virtual void Exit()
    {
    }

    internal void Bind(Game game, string name)
    {
        Game = game;
        Name = name;
    }
}

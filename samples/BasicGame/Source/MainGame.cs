using Marrowvane;

namespace BasicGame;

// The main class that project.json names. It owns what every scene shares: the
// scenes themselves, the F1 switch for the collider outlines, and Escape (or a
// gamepad's Back) to end the game.
public sealed class MainGame : Game
{
    public override void Start()
    {
        AddScene("Play", new PlayScene());
        AddScene("Cleared", new ClearedScene());
        Log.Info("Arrow keys, WASD or a gamepad move, F1 shows the colliders, Escape quits. Collect every coin!");
        // Synthesised by sounds/make_sounds.py; the loop fades in over two seconds.
        Audio.PlayMusic("sounds/loop.wav", loop: true, fadeIn: 2f);
    }

    public override void Update(float dt)
    {
        if (Input.WasKeyPressed(Keys.F1))
        {
            ShowColliders = !ShowColliders;
        }
        if (Input.WasKeyPressed(Keys.Escape) || Input.Gamepads.First.WasButtonPressed(GamepadButton.Back))
        {
            Quit();
        }
    }
}

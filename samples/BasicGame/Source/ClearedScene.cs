using System;
using Marrowvane;

namespace BasicGame;

// Shown once every coin is collected: a burst of gold squares around a turning
// coin until Enter, Space or a gamepad's A or Start starts the level again.
public sealed class ClearedScene : Scene
{
    private float time;

    public override void Enter()
    {
        time = 0;
        Log.Info("All coins collected! Press Enter or Space to play again.");
    }

    public override void Update(float dt)
    {
        time += dt;
        Gamepad pad = Input.Gamepads.First;
        if (Input.WasKeyPressed(Keys.Enter) || Input.WasKeyPressed(Keys.Space) ||
            pad.WasButtonPressed(GamepadButton.A) || pad.WasButtonPressed(GamepadButton.Start))
        {
            SwitchScene("Play");
        }
    }

    public override void Draw(Canvas canvas)
    {
        // In window pixels: centred in the window wherever the camera was left.
        Canvas screen = canvas.Screen;
        var view = new Rect(0, 0, Input.WindowWidth, Input.WindowHeight);
        for (int i = 0; i < 24; i++)
        {
            float angle = i * MathF.Tau / 24 + time;
            float radius = 60 + 40 * MathF.Sin(time * 3 + i);
            float size = 18 + 8 * MathF.Sin(time * 5 + i * 0.5f);
            screen.DrawRect(view.CenterX + MathF.Cos(angle) * radius * 3 - size / 2,
                            view.CenterY + MathF.Sin(angle) * radius * 2 - size / 2,
                            size, size, Color.Yellow.Lerp(Color.White, 0.5f + 0.5f * MathF.Sin(time * 4 + i)));
        }
        screen.DrawSprite("assets/coin.png", view.CenterX - 48, view.CenterY - 48, 96, 96, rotation: time * 90f, layer: 1);
        ScoreBar.DrawTitle(screen, "Level cleared!", view.CenterX, view.CenterY + 150, 40, TextAlign.Center);
        ScoreBar.DrawTitle(screen, "Enter, Space or A to play again", view.CenterX, view.CenterY + 200, 20, TextAlign.Center);
    }
}

// Gamepad: Input.Gamepads.First (a stand-in that reads as idle when none is
// connected), the sticks after their dead zone, the triggers and the buttons.
// Keys: the left stick moves the square, A changes its colour, the right
// trigger makes it grow; every connected pad is listed.
using System.Numerics;
using Marrowvane;

namespace GamepadDemo;

public sealed class Main : Game
{
    private static readonly GamepadButton[] Buttons =
    {
        GamepadButton.A, GamepadButton.B, GamepadButton.X, GamepadButton.Y, GamepadButton.LeftShoulder,
        GamepadButton.RightShoulder, GamepadButton.Back, GamepadButton.Start, GamepadButton.DPadUp,
        GamepadButton.DPadDown, GamepadButton.DPadLeft, GamepadButton.DPadRight,
    };
    private static readonly string[] Labels = { "A", "B", "X", "Y", "LB", "RB", "Bk", "St", "Up", "Dn", "Lt", "Rt" };
    private Vector2 position = new(300, 160);
    private int presses;

    public override void Update(float dt)
    {
        Gamepad pad = Input.Gamepads.First;
        position += pad.LeftStick * 250 * dt;
        if (pad.WasButtonPressed(GamepadButton.A))
        {
            presses++;
        }
    }

    public override void Draw(Canvas canvas)
    {
        Gamepad pad = Input.Gamepads.First;
        float size = 30 + pad.RightTrigger * 40;
        canvas.DrawRect(position.X, position.Y, size, size, presses % 2 == 0 ? Color.Yellow : Color.Cyan);

        Canvas screen = canvas.Screen;
        screen.DrawText(pad.IsConnected ? $"First pad: {pad.Name}" : "No gamepad connected", 10, 10, 16, Color.White);
        for (int i = 0; i < Input.Gamepads.Count; i++)
        {
            screen.DrawText($"pad {Input.Gamepads[i].Id}: {Input.Gamepads[i].Name}", 10, 30 + i * 16, 13, Color.Gray);
        }
        Stick(screen, "left", pad.LeftStick, 20);
        Stick(screen, "right", pad.RightStick, 120);
        screen.DrawText($"LT {pad.LeftTrigger:0.00}  RT {pad.RightTrigger:0.00}  A pressed {presses}x", 220, 300, 14, Color.White);
        for (int i = 0; i < Buttons.Length; i++)
        {
            Color lit = pad.IsButtonDown(Buttons[i]) ? Color.Green : Color.DarkGray;
            screen.DrawRect(220 + i * 34, 322, 30, 22, lit);
            screen.DrawText(Labels[i], 226 + i * 34, 326, 11, Color.White);
        }
    }

    // A stick's position as a dot in a square.
    private static void Stick(Canvas screen, string name, Vector2 stick, float x)
    {
        screen.DrawOutline(x, 250, 80, 80, Color.LightGray);
        screen.DrawRect(x + 36 + stick.X * 36, 286 + stick.Y * 36, 8, 8, Color.Orange);
        screen.DrawText(name, x, 334, 12, Color.Gray);
    }
}

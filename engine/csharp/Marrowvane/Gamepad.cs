using System;
using System.Numerics;

namespace Marrowvane;

/// <summary>
/// One game controller, in the same style as the keys of <see cref="Input"/>: held,
/// pressed and released buttons, and sticks and triggers with the dead zones of its
/// <see cref="GamepadList"/> applied. A button pressed and let go within one frame
/// counts as pressed and released although it is not held.
/// </summary>
public sealed class Gamepad
{
    private readonly GamepadList owner;
    private uint held;
    private uint pressed;
    private uint released;

    // Id -1 makes the stand-in that GamepadList.First gives while no pad is connected.
    internal Gamepad(GamepadList owner, int id, string name)
    {
        this.owner = owner;
        Id = id;
        Name = name;
        IsConnected = id >= 0;
    }

    /// <summary>The number the engine gave the pad when it was connected; never reused within a run. -1 for no pad.</summary>
    public int Id { get; }

    /// <summary>The controller's name as the system reports it, e.g. "Xbox 360 Controller".</summary>
    public string Name { get; }

    /// <summary>Whether the pad is connected. A pad that was disconnected stays false.</summary>
    public bool IsConnected { get; private set; }

    /// <summary>
    /// The left stick: x -1 (left) to 1 (right), y -1 (up) to 1 (down), length at most 1.
    /// (0, 0) inside the dead zone; just past it the output starts again from 0.
    /// </summary>
    public Vector2 LeftStick => ApplyStickDeadZone(RawLeftStick, owner.StickDeadZone);

    /// <summary>The right stick, as <see cref="LeftStick"/>.</summary>
    public Vector2 RightStick => ApplyStickDeadZone(RawRightStick, owner.StickDeadZone);

    /// <summary>The left trigger: 0 released to 1 fully pulled, 0 inside the dead zone.</summary>
    public float LeftTrigger => ApplyTriggerDeadZone(RawLeftTrigger, owner.TriggerDeadZone);

    /// <summary>The right trigger, as <see cref="LeftTrigger"/>.</summary>
    public float RightTrigger => ApplyTriggerDeadZone(RawRightTrigger, owner.TriggerDeadZone);

    // The values as the engine sent them, before the dead zones.
    internal Vector2 RawLeftStick { get; private set; }
    internal Vector2 RawRightStick { get; private set; }
    internal float RawLeftTrigger { get; private set; }
    internal float RawRightTrigger { get; private set; }

    /// <summary>Whether the button is held down.</summary>
    public bool IsButtonDown(GamepadButton button) => Has(held, button);

    /// <summary>Whether the button went down this frame.</summary>
    public bool WasButtonPressed(GamepadButton button) => Has(pressed, button);

    /// <summary>Whether the button came up this frame (also when the pad was disconnected while it was held).</summary>
    public bool WasButtonReleased(GamepadButton button) => Has(released, button);

    private static bool Has(uint mask, GamepadButton button) => (uint)button < 32 && (mask & (1u << (int)button)) != 0;

    // Buttons beyond the mask's 32 are ignored.
    internal void ButtonWentDown(int button)
    {
        if ((uint)button < 32)
        {
            held |= 1u << button;
            pressed |= 1u << button;
        }
    }

    internal void ButtonWentUp(int button)
    {
        if ((uint)button < 32)
        {
            held &= ~(1u << button);
            released |= 1u << button;
        }
    }

    internal void SetAxes(Vector2 leftStick, Vector2 rightStick, float leftTrigger, float rightTrigger)
    {
        RawLeftStick = leftStick;
        RawRightStick = rightStick;
        RawLeftTrigger = leftTrigger;
        RawRightTrigger = rightTrigger;
    }

    internal void BeginFrame()
    {
        pressed = 0;
        released = 0;
    }

    // Held buttons count as released; the axes rest.
    internal void Disconnect()
    {
        IsConnected = false;
        released |= held;
        held = 0;
        SetAxes(Vector2.Zero, Vector2.Zero, 0f, 0f);
    }

    // Radial, so that diagonals are not cut short; rescaled so that the output
    // starts at 0 just past the dead zone and reaches 1 at the rim.
    internal static Vector2 ApplyStickDeadZone(Vector2 stick, float deadZone)
    {
        float length = stick.Length();
        if (!(length > deadZone))
        {
            return Vector2.Zero; // also NaN
        }
        float scaled = MathF.Min((length - deadZone) / (1f - deadZone), 1f);
        return stick * (scaled / length);
    }

    internal static float ApplyTriggerDeadZone(float trigger, float deadZone) =>
        trigger > deadZone ? MathF.Min((trigger - deadZone) / (1f - deadZone), 1f) : 0f;
}

using System;
using System.Numerics;
using System.Text;

namespace Marrowvane;

/// <summary>
/// The keyboard, mouse, window and gamepads as the engine reported them for the
/// current frame. Read it in <see cref="GameBase.Update"/>: <see cref="GameBase.FixedUpdate"/>
/// may run zero or several times in a frame, and "pressed" and "released" hold for the
/// whole frame. When the engine reports every key event (engines that speak the
/// "input" extension), a key tapped and let go within one frame counts as pressed and
/// released although it is not held; otherwise "pressed" and "released" compare this
/// frame's held keys with the previous frame's.
/// </summary>
public sealed class Input
{
    /// <summary>Key codes run from 0 to 255.</summary>
    public const int KeyCount = 256;

    /// <summary>Mouse button indices run from 0 to 7.</summary>
    public const int MouseButtonCount = 8;

    private bool[] keys = new bool[KeyCount];
    private bool[] previousKeys = new bool[KeyCount];
    private bool[] buttons = new bool[MouseButtonCount];
    private bool[] previousButtons = new bool[MouseButtonCount];
    private readonly bool[] keysPressed = new bool[KeyCount];
    private readonly bool[] keysReleased = new bool[KeyCount];
    private readonly bool[] keysRepeated = new bool[KeyCount];
    private readonly bool[] buttonsPressed = new bool[MouseButtonCount];
    private readonly bool[] buttonsReleased = new bool[MouseButtonCount];
    private readonly StringBuilder typed = new();
    private bool collecting;

    internal Input()
    {
    }

    /// <summary>Cursor x in window pixels, 0 at the left edge.</summary>
    public int MouseX { get; private set; }

    /// <summary>Cursor y in window pixels, 0 at the top edge, growing downwards.</summary>
    public int MouseY { get; private set; }

    /// <summary>(<see cref="MouseX"/>, <see cref="MouseY"/>): the mouse in window pixels.</summary>
    public Vector2 MousePosition => new(MouseX, MouseY);

    /// <summary>
    /// How far the mouse wheel turned this frame, in notches: positive away from the
    /// user (scroll up). 0 with engines that do not report the wheel.
    /// </summary>
    public float WheelY { get; private set; }

    /// <summary>How far a horizontal wheel or tilt turned this frame, in notches: positive to the right.</summary>
    public float WheelX { get; private set; }

    /// <summary>
    /// The text typed this frame, as the keyboard layout makes it (for name entry and
    /// chat; not for movement). Empty when nothing was typed, or with engines that do
    /// not report text.
    /// </summary>
    public string Text { get; private set; } = string.Empty;

    /// <summary>Whether the mouse pointer is over the window. True until the engine reports that it left.</summary>
    public bool IsMouseInWindow { get; private set; } = true;

    /// <summary>
    /// Whether the window has the keyboard focus. True until the engine reports that it
    /// lost it; on losing it every held key and button is released.
    /// </summary>
    public bool HasFocus { get; private set; } = true;

    /// <summary>The window's client area width in pixels. Starts at the project's "width".</summary>
    public int WindowWidth { get; private set; } = (int)Camera.DefaultViewWidth;

    /// <summary>The window's client area height in pixels. Starts at the project's "height".</summary>
    public int WindowHeight { get; private set; } = (int)Camera.DefaultViewHeight;

    /// <summary>The connected gamepads; see <see cref="GamepadList"/>.</summary>
    public GamepadList Gamepads { get; } = new();

    // Whether the engine reports key and button events ("input"); otherwise the
    // edges come from comparing two frames.
    internal bool ReportsEvents { get; set; }

    /// <summary>Whether the key is held down.</summary>
    public bool IsKeyDown(Keys key) => IsKeyDown((int)key);

    /// <summary>Whether the key with this virtual-key code (0..255) is held down.</summary>
    public bool IsKeyDown(int keyCode) => Get(keys, keyCode);

    /// <summary>Whether the key went down this frame (a repeat does not count).</summary>
    public bool WasKeyPressed(Keys key) => WasKeyPressed((int)key);

    /// <summary>Whether the key with this virtual-key code went down this frame.</summary>
    public bool WasKeyPressed(int keyCode) => Get(keysPressed, keyCode);

    /// <summary>Whether the key came up this frame.</summary>
    public bool WasKeyReleased(Keys key) => WasKeyReleased((int)key);

    /// <summary>Whether the key with this virtual-key code came up this frame.</summary>
    public bool WasKeyReleased(int keyCode) => Get(keysReleased, keyCode);

    /// <summary>
    /// Whether the system repeated the held key this frame, at the user's key repeat
    /// rate: for moving through menus and text. Never true with engines that do not report it.
    /// </summary>
    public bool WasKeyRepeated(Keys key) => WasKeyRepeated((int)key);

    /// <summary>Whether the system repeated the held key with this virtual-key code this frame.</summary>
    public bool WasKeyRepeated(int keyCode) => Get(keysRepeated, keyCode);

    /// <summary>Whether the mouse button is held down.</summary>
    public bool IsMouseButtonDown(MouseButton button) => Get(buttons, (int)button);

    /// <summary>Whether the mouse button went down this frame.</summary>
    public bool WasMouseButtonPressed(MouseButton button) => Get(buttonsPressed, (int)button);

    /// <summary>Whether the mouse button came up this frame.</summary>
    public bool WasMouseButtonReleased(MouseButton button) => Get(buttonsReleased, (int)button);

    /// <summary>
    /// -1, 0 or +1 from a pair of keys, for movement: e.g.
    /// <c>Input.Axis(Keys.Left, Keys.Right)</c>. Holding both gives 0.
    /// </summary>
    public int Axis(Keys negative, Keys positive) =>
        (IsKeyDown(positive) ? 1 : 0) - (IsKeyDown(negative) ? 1 : 0);

    private static bool Get(bool[] states, int index) => (uint)index < (uint)states.Length && states[index];

    private static void Set(bool[] states, int index)
    {
        if ((uint)index < (uint)states.Length)
        {
            states[index] = true;
        }
    }

    // Opens the next frame's state: once per frame, by its first event line or by
    // its FRAME line. The held state starts empty; the previous frame's is the base
    // of the edges when the engine reports no events.
    internal void BeginFrame()
    {
        if (collecting)
        {
            return;
        }
        collecting = true;
        (keys, previousKeys) = (previousKeys, keys);
        (buttons, previousButtons) = (previousButtons, buttons);
        Array.Clear(keys);
        Array.Clear(buttons);
        Array.Clear(keysPressed);
        Array.Clear(keysReleased);
        Array.Clear(keysRepeated);
        Array.Clear(buttonsPressed);
        Array.Clear(buttonsReleased);
        WheelX = 0f;
        WheelY = 0f;
        typed.Clear();
        Gamepads.BeginFrame();
    }

    // Closes the frame once its FRAME line was read, before the game runs.
    internal void EndFrame()
    {
        collecting = false;
        Text = typed.Length == 0 ? string.Empty : typed.ToString();
        if (!ReportsEvents)
        {
            CompareFrames(keys, previousKeys, keysPressed, keysReleased);
            CompareFrames(buttons, previousButtons, buttonsPressed, buttonsReleased);
        }
    }

    private static void CompareFrames(bool[] now, bool[] before, bool[] pressed, bool[] released)
    {
        for (int i = 0; i < now.Length; i++)
        {
            pressed[i] = now[i] && !before[i];
            released[i] = !now[i] && before[i];
        }
    }

    internal void SetKeyDown(int keyCode) => Set(keys, keyCode);

    internal void SetMouseButtonDown(int button) => Set(buttons, button);

    internal void SetMousePosition(int x, int y)
    {
        MouseX = x;
        MouseY = y;
    }

    internal void KeyWentDown(int keyCode) => Set(keysPressed, keyCode);

    internal void KeyWentUp(int keyCode) => Set(keysReleased, keyCode);

    internal void KeyRepeated(int keyCode) => Set(keysRepeated, keyCode);

    internal void ButtonWentDown(int button) => Set(buttonsPressed, button);

    internal void ButtonWentUp(int button) => Set(buttonsReleased, button);

    internal void AddWheel(float dx, float dy)
    {
        WheelX += dx;
        WheelY += dy;
    }

    internal void AddText(ReadOnlySpan<byte> utf8) => typed.Append(Encoding.UTF8.GetString(utf8));

    internal void SetMouseInWindow(bool inside) => IsMouseInWindow = inside;

    internal void SetFocus(bool focused) => HasFocus = focused;

    internal void SetWindowSize(int width, int height)
    {
        WindowWidth = width;
        WindowHeight = height;
    }
}

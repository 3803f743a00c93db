namespace Marrowvane;

/// <summary>
/// Gamepad buttons by their position on an Xbox-style pad, numbered as the engine
/// reports them. On other pads the face buttons keep their place: <see cref="A"/> is
/// always the bottom one.
/// </summary>
public enum GamepadButton
{
    /// <summary>The bottom face button (Xbox A, PlayStation cross).</summary>
    A = 0,
    /// <summary>The right face button (Xbox B, PlayStation circle).</summary>
    B = 1,
    /// <summary>The left face button (Xbox X, PlayStation square).</summary>
    X = 2,
    /// <summary>The top face button (Xbox Y, PlayStation triangle).</summary>
    Y = 3,
    /// <summary>Back (View, Select, Share).</summary>
    Back = 4,
    /// <summary>The logo button in the middle (Guide, Home, PS).</summary>
    Guide = 5,
    /// <summary>Start (Menu, Options).</summary>
    Start = 6,
    /// <summary>Pressing the left stick in.</summary>
    LeftStick = 7,
    /// <summary>Pressing the right stick in.</summary>
    RightStick = 8,
    /// <summary>The left shoulder button (LB, L1).</summary>
    LeftShoulder = 9,
    /// <summary>The right shoulder button (RB, R1).</summary>
    RightShoulder = 10,
    /// <summary>D-pad up.</summary>
    DPadUp = 11,
    /// <summary>D-pad down.</summary>
    DPadDown = 12,
    /// <summary>D-pad left.</summary>
    DPadLeft = 13,
    /// <summary>D-pad right.</summary>
    DPadRight = 14,
}

using System;
using System.Numerics;

namespace Marrowvane.Tests;

// Gamepads from the lines of the "gamepad" extension, and their dead zones.
public class GamepadTests
{
    private static (GameRunner Runner, GamepadList Pads) Start()
    {
        var game = new RecordingGame();
        var (runner, _) = Harness.Runner(game, agreed: ProtocolExtensions.Gamepad);
        return (runner, game.Input.Gamepads);
    }

    [Theory]
    // raw x, y, dead zone, expected x, y: inside and at the edge 0, past it rescaled from 0, the rim 1
    [InlineData(0.1f, 0.1f, 0.2f, 0f, 0f)]
    [InlineData(0.2f, 0f, 0.2f, 0f, 0f)]
    [InlineData(0.6f, 0f, 0.2f, 0.5f, 0f)]
    [InlineData(0f, -1f, 0.2f, 0f, -1f)]
    [InlineData(0.3f, 0.4f, 0.2f, 0.225f, 0.3f)] // radial: the direction stays
    [InlineData(1f, 1f, 0.2f, 0.70710677f, 0.70710677f)] // a square pad's corner is cut to the circle
    [InlineData(0.15f, 0f, 0f, 0.15f, 0f)]
    [InlineData(float.NaN, 0f, 0.2f, 0f, 0f)]
    public void StickDeadZoneIsRadialAndRescaled(float x, float y, float deadZone, float expectedX, float expectedY)
    {
        Vector2 stick = Gamepad.ApplyStickDeadZone(new Vector2(x, y), deadZone);
        Assert.Equal(expectedX, stick.X, 5);
        Assert.Equal(expectedY, stick.Y, 5);
    }

    [Theory]
    [InlineData(0.05f, 0f)]
    [InlineData(0.1f, 0f)]
    [InlineData(0.55f, 0.5f)]
    [InlineData(1f, 1f)]
    [InlineData(1.5f, 1f)]
    [InlineData(-1f, 0f)]
    public void TriggerDeadZoneIsRescaled(float raw, float expected) =>
        Assert.Equal(expected, Gamepad.ApplyTriggerDeadZone(raw, 0.1f), 5);

    [Theory]
    [InlineData(-0.01f)]
    [InlineData(1f)]
    [InlineData(float.NaN)]
    public void DeadZoneOutsideZeroToOneIsRefused(float deadZone)
    {
        var (_, pads) = Start();
        Assert.Throws<ArgumentOutOfRangeException>(() => pads.StickDeadZone = deadZone);
        Assert.Throws<ArgumentOutOfRangeException>(() => pads.TriggerDeadZone = deadZone);
    }

    [Fact]
    public void PadIsAddedPressedMovedReleasedAndRemoved()
    {
        var (runner, pads) = Start();
        Assert.Empty(pads);
        Assert.False(pads.First.IsConnected);

        Harness.Frame(runner, "PAD_ADDED|3|Xbox 360 Controller", "PAD_DOWN|3|0", "PAD|3|0.6|0|0|-1|0.55|0", "FRAME|0.01||0,0|");
        Gamepad pad = Assert.Single(pads);
        Assert.Same(pad, pads.First);
        Assert.Equal((3, "Xbox 360 Controller", true), (pad.Id, pad.Name, pad.IsConnected));
        Assert.True(pad.WasButtonPressed(GamepadButton.A));
        Assert.True(pad.IsButtonDown(GamepadButton.A));
        Assert.Equal(0.5f, pad.LeftStick.X, 5);
        Assert.Equal(0f, pad.LeftStick.Y);
        Assert.Equal(new Vector2(0f, -1f), pad.RightStick);
        Assert.Equal(0.5f, pad.LeftTrigger, 5);
        pads.StickDeadZone = 0f;
        Assert.Equal(new Vector2(0.6f, 0f), pad.LeftStick);

        Harness.Frame(runner, "PAD_DOWN|3|11", "PAD_UP|3|11", "PAD|3|0.6|0|0|-1|0.55|0", "FRAME|0.01||0,0|");
        Assert.False(pad.WasButtonPressed(GamepadButton.A));
        Assert.True(pad.IsButtonDown(GamepadButton.A));
        Assert.True(pad.WasButtonPressed(GamepadButton.DPadUp)); // a tap within the frame
        Assert.True(pad.WasButtonReleased(GamepadButton.DPadUp));
        Assert.False(pad.IsButtonDown(GamepadButton.DPadUp));

        Harness.Frame(runner, "PAD_REMOVED|3", "FRAME|0.01||0,0|");
        Assert.Empty(pads);
        Assert.False(pad.IsConnected);
        Assert.True(pad.WasButtonReleased(GamepadButton.A));
        Assert.False(pad.IsButtonDown(GamepadButton.A));
        Assert.Equal(Vector2.Zero, pad.LeftStick);
        Assert.False(pads.First.IsConnected);

        Harness.Frame(runner, "FRAME|0.01||0,0|");
        Assert.False(pad.WasButtonReleased(GamepadButton.A));
    }

    [Fact]
    public void FirstIsThePadConnectedEarliest()
    {
        var (runner, pads) = Start();
        Harness.Frame(runner, "PAD_ADDED|1|One", "PAD_ADDED|2|Two", "FRAME|0.01||0,0|");
        Assert.Equal(1, pads.First.Id);
        Harness.Frame(runner, "PAD_REMOVED|1", "FRAME|0.01||0,0|");
        Assert.Equal(2, pads.First.Id);
        Assert.Equal(2, pads[0].Id);
    }

    [Theory]
    [InlineData("PAD_ADDED|5")]
    [InlineData("PAD_ADDED|-1|Pad")]
    [InlineData("PAD_ADDED|1|Again")] // 1 is connected already
    [InlineData("PAD_REMOVED|9")]
    [InlineData("PAD_DOWN|9|0")]
    [InlineData("PAD_DOWN|1")]
    [InlineData("PAD|9|0|0|0|0|0|0")]
    [InlineData("PAD|1|0|0|0|0|0")]
    [InlineData("PAD|1|0|0|0|0|0|0|0")]
    [InlineData("PAD|1|0|x|0|0|0|0")]
    public void MalformedOrUnknownPadLineChangesNothing(string line)
    {
        var (runner, pads) = Start();
        Harness.Frame(runner, "PAD_ADDED|1|Pad", "FRAME|0.01||0,0|");
        Assert.False(runner.TryEvent(System.Text.Encoding.UTF8.GetBytes(line)));
        Assert.Equal("Pad", Assert.Single(pads).Name);
        Assert.Equal(Vector2.Zero, pads.First.LeftStick);
    }
}

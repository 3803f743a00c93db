using System.Text;

namespace Marrowvane.Tests;

// Input from the event lines of the "input" extension, sent before FRAME.
public class InputEventTests
{
    private static (GameRunner Runner, Input Input) Start()
    {
        var game = new RecordingGame();
        var (runner, _) = Harness.Runner(game, agreed: ProtocolExtensions.Input);
        return (runner, game.Input);
    }

    [Fact]
    public void KeyTappedWithinAFrameIsPressedAndReleasedButNotHeld()
    {
        var (runner, input) = Start();
        Harness.Frame(runner, "KEY_DOWN|32", "KEY_UP|32", "BUTTON_DOWN|1|5|6", "BUTTON_UP|1|5|6", "FRAME|0.01||0,0|");
        Assert.True(input.WasKeyPressed(Keys.Space));
        Assert.True(input.WasKeyReleased(Keys.Space));
        Assert.False(input.IsKeyDown(Keys.Space));
        Assert.True(input.WasMouseButtonPressed(MouseButton.Right));
        Assert.True(input.WasMouseButtonReleased(MouseButton.Right));
        Assert.False(input.IsMouseButtonDown(MouseButton.Right));

        Harness.Frame(runner, "FRAME|0.01||0,0|");
        Assert.False(input.WasKeyPressed(Keys.Space));
        Assert.False(input.WasKeyReleased(Keys.Space));
        Assert.False(input.WasMouseButtonPressed(MouseButton.Right));
    }

    [Fact]
    public void HeldKeyIsPressedOnceAndItsRepeatsAreNoPresses()
    {
        var (runner, input) = Start();
        Harness.Frame(runner, "KEY_DOWN|40", "FRAME|0.01|40|0,0|");
        Assert.True(input.WasKeyPressed(Keys.Down));
        Assert.True(input.IsKeyDown(Keys.Down));
        Assert.False(input.WasKeyRepeated(Keys.Down));

        Harness.Frame(runner, "KEY_REPEAT|40", "FRAME|0.01|40|0,0|");
        Assert.False(input.WasKeyPressed(Keys.Down));
        Assert.True(input.WasKeyRepeated(Keys.Down));
        Assert.True(input.IsKeyDown(Keys.Down));

        Harness.Frame(runner, "FRAME|0.01|40|0,0|");
        Assert.False(input.WasKeyRepeated(Keys.Down));
        Harness.Frame(runner, "KEY_UP|40", "FRAME|0.01||0,0|");
        Assert.True(input.WasKeyReleased(Keys.Down));
        Assert.False(input.WasKeyPressed(Keys.Down));
    }

    // With events, FRAME's held list alone makes no press: the events say what happened.
    [Fact]
    public void HeldStateWithoutEventsIsNoPress()
    {
        var (runner, input) = Start();
        Harness.Frame(runner, "FRAME|0.01|65|0,0|0");
        Assert.True(input.IsKeyDown(Keys.A));
        Assert.False(input.WasKeyPressed(Keys.A));
        Assert.False(input.WasMouseButtonPressed(MouseButton.Left));
    }

    [Fact]
    public void WheelTextFocusPointerAndSizeOfTheFrame()
    {
        var (runner, input) = Start();
        Assert.Equal((1280, 720), (input.WindowWidth, input.WindowHeight)); // the project's window until told
        Assert.True(input.HasFocus);
        Assert.True(input.IsMouseInWindow);

        Harness.Frame(runner, "WHEEL|0|1", "WHEEL|-0.5|2.25", "TEXT|hé", "TEXT|llo| wörld", "TEXT|",
                      "MOUSE_LEAVE", "FOCUS_LOST", "RESIZE|800|600", "FRAME|0.01||0,0|");
        Assert.Equal(-0.5f, input.WheelX);
        Assert.Equal(3.25f, input.WheelY);
        Assert.Equal("héllo| wörld", input.Text);
        Assert.False(input.IsMouseInWindow);
        Assert.False(input.HasFocus);
        Assert.Equal((800, 600), (input.WindowWidth, input.WindowHeight));

        Harness.Frame(runner, "FRAME|0.01||0,0|");
        Assert.Equal((0f, 0f), (input.WheelX, input.WheelY));
        Assert.Equal("", input.Text);
        Assert.False(input.HasFocus); // states stay until the engine reports a change
        Assert.Equal(800, input.WindowWidth);

        Harness.Frame(runner, "MOUSE_ENTER", "FOCUS_GAINED", "FRAME|0.01||0,0|");
        Assert.True(input.IsMouseInWindow);
        Assert.True(input.HasFocus);
    }

    [Theory]
    [InlineData("KEY_DOWN")]
    [InlineData("KEY_DOWN|")]
    [InlineData("KEY_DOWN|x")]
    [InlineData("KEY_DOWN|1|2")]
    [InlineData("KEY_DOWN|99999999999")]
    [InlineData("BUTTON_DOWN|0|1")]
    [InlineData("BUTTON_UP|0|1|y")]
    [InlineData("WHEEL|1")]
    [InlineData("WHEEL|1|nan")]
    [InlineData("WHEEL|1|2|3")]
    [InlineData("TEXT")]
    [InlineData("RESIZE|800")]
    [InlineData("RESIZE|800|6OO")]
    [InlineData("FOCUS_LOST|")]
    [InlineData("MOUSE_ENTER|1")]
    [InlineData("KEY_PRESS|32")]
    public void MalformedEventLineChangesNothing(string line)
    {
        var (runner, input) = Start();
        Assert.False(runner.TryEvent(Encoding.UTF8.GetBytes(line)));
        Harness.Frame(runner, "FRAME|0.01||0,0|");
        Assert.Equal((0f, 0f, "", 1280, true, true), (input.WheelX, input.WheelY, input.Text, input.WindowWidth, input.HasFocus, input.IsMouseInWindow));
        Assert.False(input.WasKeyPressed(0));
    }

    [Fact]
    public void WithoutTheExtensionEventLinesAreNotTaken()
    {
        var game = new RecordingGame();
        var (runner, _) = Harness.Runner(game);
        Assert.False(runner.TryEvent("KEY_DOWN|32"u8));
        Assert.False(runner.TryEvent("PAD_ADDED|1|Pad"u8));
    }
}

using System.Linq;
using System.Threading;

namespace Marrowvane.Tests;

public class QuitTests
{
    [Theory]
    [InlineData(true, "QUIT")]
    [InlineData(false, "LOG|Warn|Quit was asked for, but this engine cannot end the run on request; close the window instead.")]
    public void QuitEndsTheFrameOnceWithQuitOrAWarning(bool agreed, string expected)
    {
        var game = new RecordingGame();
        var (runner, take) = Harness.Runner(game, agreed: agreed ? ProtocolExtensions.Quit : ProtocolExtensions.None);
        runner.Start();
        game.Quit();
        game.Quit();
        Assert.Empty(take()); // not in the answer to START: it waits for the frame
        runner.Frame("FRAME|0||0,0|"u8);
        Assert.Equal(new[] { "CAMERA|0|0|1|1280|720", expected }, take());

        var thread = new Thread(game.Quit); // from any thread, and only once a run
        thread.Start();
        thread.Join();
        runner.Frame("FRAME|0||0,0|"u8);
        Assert.Equal(new[] { "CAMERA|0|0|1|1280|720" }, take());
    }

    [Fact]
    public void SceneQuitsItsGame()
    {
        var game = new SceneGame { OnStart = g => g.Scene("Menu").OnUpdate = scene => scene.Quit() };
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Quit);
        runner.Frame("FRAME|0||0,0|"u8);
        Assert.Equal("QUIT", take().Last());
    }
}

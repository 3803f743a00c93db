using System;
using System.Linq;
using System.Numerics;
using System.Text;

namespace Marrowvane.Tests;

// What keeps the script host from flooding the engine: no line longer than the
// engine takes, and an error that keeps coming counted, not written again.
public class FloodTests
{
    [Fact]
    public void AHugeTextIsCutToWhatOneLineCarriesAndMeasuredAsDrawn()
    {
        // 1.6 MB as sent: "ab\n" is four bytes on the wire.
        string huge = string.Concat(Enumerable.Repeat("ab\n", 400_000));
        Vector2 measured = default;
        var game = new FloodDrawingGame(c =>
        {
            c.Screen.DrawText(huge, 0, 0, 16, Color.White);
            measured = c.Screen.MeasureText(huge, 16);
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Draw | ProtocolExtensions.Text);
        runner.Frame("FRAME|0||0,0|"u8);
        runner.Frame("FRAME|0||0,0|"u8);
        var lines = take();
        Assert.All(lines, l => Assert.True(Encoding.UTF8.GetByteCount(l) <= Protocol.MaxLineBytes, $"a line of {l.Length}"));
        string[] texts = lines.Where(l => l.StartsWith("TEXT_DRAW|")).ToArray();
        Assert.Equal(2, texts.Length);
        Assert.Single(lines, l => l.StartsWith("LOG|Warn|DrawText was given 1200000 characters: only the first "));
        // The drawn text ends at a whole "ab\n": 245760 lines of 19 pixels.
        string sent = texts[0][(texts[0].LastIndexOf('|') + 1)..];
        int lineBreaks = sent.Split("\\n").Length - 1;
        Assert.Equal(Canvas.MaxDrawnTextBytes / 4, lineBreaks);
        Assert.Equal(new Vector2(20, (lineBreaks + 1) * 19), measured);
    }

    [Fact]
    public void AHugeLogMessageIsCutAndAHugePathIsNotSent()
    {
        string message = "é" + new string('x', Protocol.MaxLineBytes * 2);
        string path = new string('p', Protocol.MaxLineBytes);
        var game = new FloodDrawingGame(c =>
        {
            c.DrawSprite(path, 0, 0, 1, 1);
            c.DrawSprite(path, 0, 0, 1, 1);
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Draw);
        game.Log.Info(message);
        runner.Frame("FRAME|0||0,0|"u8);
        var lines = take();
        Assert.All(lines, l => Assert.True(Encoding.UTF8.GetByteCount(l) <= Protocol.MaxLineBytes));
        string log = Assert.Single(lines, l => l.StartsWith("LOG|Info|é"));
        Assert.Equal(Protocol.MaxLineBytes, Encoding.UTF8.GetByteCount(log));
        Assert.EndsWith("xxx...", log);
        Assert.DoesNotContain(lines, l => l.StartsWith("SPRITE|"));
        Assert.Single(lines, l => l.StartsWith("LOG|Warn|A line of ") && l.EndsWith("the engine takes lines of at most 1048576 bytes."));
        Assert.Equal("CAMERA", lines[^1].Split('|')[0]);
    }

    [Fact]
    public void AnErrorWhoseMessageChangesIsCountedAsOne()
    {
        var (runner, take) = Harness.Runner(new ChangingErrorGame(), agreed: ProtocolExtensions.Errors);
        for (int i = 0; i < 5; i++)
        {
            runner.Frame("FRAME|0.016||0,0|"u8);
        }
        var lines = take();
        Assert.Single(lines, l => l.StartsWith("ERROR|"));
        Assert.Equal(5, lines.Count(l => l.StartsWith("GAME_ERROR|")));
        Assert.EndsWith("|ChangingErrorGame.Update: System.InvalidOperationException: frame 5 failed",
                        lines.Last(l => l.StartsWith("GAME_ERROR|5|")));
        runner.Stop();
        Assert.Contains("LOG|Error|ChangingErrorGame.Update: System.InvalidOperationException: frame 1 failed " +
                        "(thrown 4 more times; 5 times in all; the last time: ChangingErrorGame.Update: " +
                        "System.InvalidOperationException: frame 5 failed)", take());
    }

    private sealed class FloodDrawingGame(Action<Canvas> draw) : Game
    {
        public override void Draw(Canvas canvas) => draw(canvas);
    }
}

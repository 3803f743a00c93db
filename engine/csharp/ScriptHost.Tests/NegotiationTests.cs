using System.Linq;
using System.Text;

namespace Marrowvane.Tests;

// The offer before READY and the engine's answer, through whole sessions.
public class NegotiationTests
{
    // An engine of version 1 never answers the offer: after it, exactly the lines of
    // a version-1 host, even for a game that uses alpha, layers and Quit.
    [Fact]
    public void EngineThatNeverAnswersGetsVersionOneBytes()
    {
        var (exitCode, output) = Harness.SessionBytes(Harness.Args(typeof(DrawingGame).FullName!), null,
            "START", "FRAME|0.016||0,0|", "SHUTDOWN");
        Assert.Equal(0, exitCode);
        Assert.Equal(Harness.Offer + "\nREADY\nSTARTED\n" +
                     "RECT|1.5|-2.25|0.1|1E-05|1|2|3\n" +
                     "SPRITE|10|20|32|32|255|0|128|assets/é.png|true|false\n" +
                     "DEBUG_RECT|0|0|8|8|220|50|50\n" +
                     "CAMERA|0|0|1|1280|720\n" +
                     "END_FRAME\n", Encoding.UTF8.GetString(output));

        var (_, lines) = Harness.Session(Harness.Args(typeof(ExtendedGame).FullName!),
            "START", "FRAME|0.016||0,0|", "FRAME|0.016||0,0|");
        var frames = Harness.Frames(lines);
        Assert.Equal(new[] { "RECT|1|2|3|4|10|20|30", "CAMERA|0|0|1|1280|720",
                             "LOG|Warn|Quit was asked for, but this engine cannot end the run on request; close the window instead.",
                             "END_FRAME" }, frames[0]);
        Assert.Equal(new[] { "RECT|1|2|3|4|10|20|30", "CAMERA|0|0|1|1280|720", "END_FRAME" }, frames[1]);
    }

    [Theory]
    // the engine's first line after READY, the lines the game's draw and Quit give
    [InlineData("EXTENSIONS|draw,quit", "FILL|1|0|1|2|3|4|10|20|30|200", "QUIT")]
    [InlineData("EXTENSIONS|quit,draw", "FILL|1|0|1|2|3|4|10|20|30|200", "QUIT")]
    [InlineData("EXTENSIONS|draw,teleport", "FILL|1|0|1|2|3|4|10|20|30|200", "LOG|Warn|Quit was asked")]
    [InlineData("EXTENSIONS|quit", "RECT|1|2|3|4|10|20|30", "QUIT")]
    [InlineData("EXTENSIONS|", "RECT|1|2|3|4|10|20|30", "LOG|Warn|Quit was asked")]
    [InlineData("EXTENSIONS|teleport", "RECT|1|2|3|4|10|20|30", "LOG|Warn|Quit was asked")]
    public void AnswerSetsWhatTheHostSends(string answer, string draw, string quit)
    {
        var (_, lines) = Harness.Session(Harness.Args(typeof(ExtendedGame).FullName!),
            answer, "START", "FRAME|0.016||0,0|", "SHUTDOWN");
        Assert.Equal(new[] { Harness.Offer, "READY", "STARTED" }, lines.Take(3));
        var frame = Harness.Frames(lines).Single();
        Assert.Equal(draw, frame[0]);
        Assert.StartsWith(quit, frame[2]);
    }

    [Fact]
    public void OnlyTheFirstLineAfterReadyIsTheAnswer()
    {
        var (_, lines) = Harness.Session(Harness.Args(typeof(ExtendedGame).FullName!),
            "START", "EXTENSIONS|draw,quit", "FRAME|0.016||0,0|", "EXTENSIONS|draw,quit", "FRAME|0.016||0,0|");
        Assert.Equal(2, lines.Count(l => l == "LOG|Warn|Ignored a line from the engine: EXTENSIONS|draw,quit"));
        Assert.DoesNotContain(lines, l => l.StartsWith("FILL|") || l == "QUIT");
        Assert.Equal(2, lines.Count(l => l == "RECT|1|2|3|4|10|20|30"));
    }

    [Fact]
    public void EventLinesOfExtensionsNotAgreedAreIgnored()
    {
        var (_, lines) = Harness.Session(Harness.Args(typeof(RecordingGame).FullName!),
            "EXTENSIONS|input", "START", "KEY_DOWN|32", "PAD_ADDED|1|Pad", "FRAME|0.016||0,0|");
        Assert.DoesNotContain(lines, l => l.Contains("KEY_DOWN"));
        Assert.Contains("LOG|Warn|Ignored a line from the engine: PAD_ADDED|1|Pad", lines);
    }
}

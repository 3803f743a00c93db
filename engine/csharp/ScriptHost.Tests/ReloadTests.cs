using System.Linq;

namespace Marrowvane.Tests;

// Hot reload in the script host (extension "reload") and the game's errors for the
// engine's error screen (extension "errors").
public class ReloadTests
{
    [Fact]
    public void AReloadCarriesTheStateToTheNewCodeAndCallsOnReloaded()
    {
        // The test assembly is the game: RELOAD loads it again, into a new context.
        var (exitCode, lines) = Harness.Session(Harness.Args(typeof(ReloadingGame).FullName!),
            "EXTENSIONS|reload", "START", "FRAME|0.016||0,0|", "FRAME|0.016||0,0|", "RELOAD", "FRAME|0.016||0,0|");
        Assert.Equal(0, exitCode);
        int reloaded = lines.IndexOf("RELOADED");
        Assert.True(reloaded > 0, string.Join("\n", lines));
        // The new code's types are its own (the items were made again from them); the
        // delegate pointed to the old code; the scene was not entered again.
        Assert.Contains("LOG|Info|reloaded: frames=2 items=2 new code=True delegate=dropped scene=Only:1", lines);
        Assert.Contains("LOG|Info|scene reloaded: game is the new one=True", lines);
        Assert.Contains(lines, l => l.StartsWith("LOG|Info|Game code reloaded in ") && l.Contains("ReloadingGame.pointsToOldCode"));
        Assert.Equal("END_FRAME", lines[^1]);
        Assert.Equal(3, lines.Count(l => l == "END_FRAME"));
    }

    [Fact]
    public void ReloadIsIgnoredUnlessAgreed()
    {
        var (_, lines) = Harness.Session(Harness.Args(typeof(ReloadingGame).FullName!),
            "START", "RELOAD", "FRAME|0.016||0,0|");
        Assert.DoesNotContain("RELOADED", lines);
        Assert.Contains("LOG|Warn|Ignored a line from the engine: RELOAD", lines);
    }

    [Fact]
    public void EachFrameThatThrowsEndsWithAGameErrorLineWhenAgreed()
    {
        var (runner, take) = Harness.Runner(new ThrowingGame(), agreed: ProtocolExtensions.Errors);
        runner.Frame("FRAME|0.016||0,0|"u8);
        var first = take();
        // The stack is the game's: no frame of the script host or the game API.
        Assert.All(first.Where(l => l.StartsWith("LOG|Error|   at ")), l => Assert.Contains("Marrowvane.Tests.ThrowingGame", l));
        Assert.Contains(first, l => l.StartsWith("GAME_ERROR|1|TestGames.cs:") &&
                                    l.EndsWith("(Marrowvane.Tests.ThrowingGame.Update)|ThrowingGame.Update: System.InvalidOperationException: boom second line"));
        runner.Frame("FRAME|0.016||0,0|"u8);
        Assert.Contains(take(), l => l.StartsWith("GAME_ERROR|2|TestGames.cs:"));

        var (quiet, takeQuiet) = Harness.Runner(new ThrowingGame());
        quiet.Frame("FRAME|0.016||0,0|"u8);
        Assert.DoesNotContain(takeQuiet(), l => l.StartsWith("GAME_ERROR"));
    }

    [Fact]
    public void AReloadUnloadsTheOldCodeAndDropsHandlersThatPointToIt()
    {
        var (exitCode, lines) = Harness.Session(Harness.Args(typeof(HandlerListGame).FullName!),
            "EXTENSIONS|reload", "START", "FRAME|0.016||0,0|", "RELOAD", "FRAME|0.016||0,0|", "RELOAD", "FRAME|0.016||0,0|");
        Assert.Equal(0, exitCode);
        Assert.Equal(2, lines.Count(l => l == "RELOADED"));
        Assert.Contains(lines, l => l.StartsWith("LOG|Info|Game code reloaded in ") && l.EndsWith("HandlerListGame.handlers"));
        Assert.DoesNotContain(lines, l => l.Contains("could not be unloaded"));
    }

    [Fact]
    public void OldCodeThatCannotBeUnloadedIsWarnedAboutOnceNamingWhatHoldsIt()
    {
        var (exitCode, lines) = Harness.Session(Harness.Args(typeof(OldCodeHoldingGame).FullName!),
            "EXTENSIONS|reload", "START", "FRAME|0.016||0,0|", "RELOAD", "FRAME|0.016||0,0|", "RELOAD", "FRAME|0.016||0,0|");
        Assert.Equal(0, exitCode);
        Assert.Equal(2, lines.Count(l => l == "RELOADED"));
        Assert.Single(lines, l => l.StartsWith("LOG|Warn|The old game code could not be unloaded after a reload: " +
                                               "OldCodeHoldingGame.pair.Item2 still refers to it; its memory stays in use"));
    }
}

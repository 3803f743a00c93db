using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;

namespace Marrowvane.Tests;

// Runs games in-process: a GameRunner over a memory stream. Shared by the game
// API's tests and the script host's (ScriptHost.Tests links this file; its
// SessionHarness.cs adds whole script host sessions).
internal static partial class Harness
{
    public static string SourceDirectory =>
        Path.GetFullPath(Path.Combine(AppContext.BaseDirectory, "../../../../../.."));

    // The cases of a shared vector file in engine/csharp (read by the engine's
    // tests too): one a line, three fields separated by tabs; '#' lines and
    // empty ones are skipped.
    public static IEnumerable<object[]> VectorCases(string fileName) =>
        File.ReadLines(Path.Combine(SourceDirectory, "engine/csharp", fileName))
            .Where(l => l.Length > 0 && !l.StartsWith('#'))
            .Select(l => l.Split('\t'))
            .Select(f => new object[] { f[0], f[1], f[2] });

    public static (GameRunner Runner, Func<List<string>> TakeLines) Runner(
        Game game, string startScene = "", float fixedDt = 1f / 60f, ProtocolExtensions agreed = ProtocolExtensions.None)
    {
        var output = new MemoryStream();
        var writer = new LineWriter(output);
        var runner = new GameRunner(game, new GameSettings(".", startScene, fixedDt, 0, 0), writer);
        runner.Agree(agreed);
        return (runner, () =>
        {
            writer.Flush();
            List<string> lines = Lines(output.ToArray());
            output.SetLength(0);
            return lines;
        });
    }

    // Every line of one frame: the engine's event lines, then its FRAME line.
    public static void Frame(GameRunner runner, params string[] lines)
    {
        foreach (string line in lines.SkipLast(1))
        {
            Assert.True(runner.TryEvent(Encoding.UTF8.GetBytes(line)), line);
        }
        runner.Frame(Encoding.UTF8.GetBytes(lines[^1]));
    }

    public static List<string> Lines(byte[] bytes)
    {
        string text = Encoding.UTF8.GetString(bytes);
        Assert.True(text.Length == 0 || text.EndsWith('\n'), "output ends in LF");
        return text.Split('\n', StringSplitOptions.None).SkipLast(1).ToList();
    }

    // A named pipe (a FIFO) at the path, which would block a plain read for good.
    public static void MakePipe(string path)
    {
        using Process mkfifo = Process.Start("mkfifo", new[] { path })!;
        mkfifo.WaitForExit();
        Assert.Equal(0, mkfifo.ExitCode);
    }
}

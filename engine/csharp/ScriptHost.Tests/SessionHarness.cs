using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using Marrowvane.ScriptHost;

namespace Marrowvane.Tests;

// Runs whole script host sessions over in-memory stdin and stdout, beside the
// GameRunner harness shared with the game API's tests (Marrowvane.Tests/Harness.cs).
internal static partial class Harness
{
    // The script host's first line once the game is loaded.
    public const string Offer = "EXTENSIONS|input,gamepad,draw,quit,audio,text,reload,errors,fonts,crossfade";

    public static string TestAssembly => typeof(Harness).Assembly.Location;

    // The session's exit code and every line it wrote.
    public static (int ExitCode, List<string> Lines) Session(string[] args, params string[] engineLines) =>
        Session(args, null, engineLines);

    public static (int ExitCode, List<string> Lines) Session(string[] args, Action<Logger>? redirectConsole, params string[] engineLines)
    {
        var (exitCode, bytes) = SessionBytes(args, redirectConsole, engineLines);
        return (exitCode, Lines(bytes));
    }

    // The session's exit code and its output exactly as written.
    public static (int ExitCode, byte[] Output) SessionBytes(string[] args, Action<Logger>? redirectConsole, params string[] engineLines)
    {
        var input = new MemoryStream(Encoding.UTF8.GetBytes(string.Concat(engineLines.Select(l => l + "\n"))));
        var output = new MemoryStream();
        int exitCode = ScriptHostSession.Run(args, input, output, redirectConsole);
        return (exitCode, output.ToArray());
    }

    public static string[] Args(string mainClass, string startScene = "", string assembly = "") =>
        new[] { assembly.Length > 0 ? assembly : TestAssembly, mainClass, ".", startScene, "0.016667", "0.000000", "0.000000" };

    // The lines of each answer: up to and including each END_FRAME.
    public static List<List<string>> Frames(IEnumerable<string> lines)
    {
        var frames = new List<List<string>>();
        var current = new List<string>();
        foreach (string line in lines.SkipWhile(l => l != "STARTED").Skip(1))
        {
            current.Add(line);
            if (line == "END_FRAME")
            {
                frames.Add(current);
                current = new List<string>();
            }
        }
        return frames;
    }
}

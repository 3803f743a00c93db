using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;

namespace Marrowvane.Tests;

// The real script host process with samples/BasicGame, over real pipes.
public sealed class EndToEndTests : IDisposable
{
    private static readonly TimeSpan Patience = TimeSpan.FromSeconds(20); // generous: a loaded machine is slow
    private readonly Process host;

    public EndToEndTests()
    {
        string project = Path.Combine(Harness.SourceDirectory, "samples", "BasicGame");
        host = StartHost(Path.Combine(project, "bin/Debug/net8.0/BasicGame.dll"), "BasicGame.MainGame", project, "Play");
    }

    // dotnet Marrowvane.ScriptHost.dll with the seven arguments, stdin and stdout piped.
    internal static Process StartHost(string gameAssembly, string mainClass, string projectDirectory, string startScene)
    {
        var start = new ProcessStartInfo(Environment.GetEnvironmentVariable("DOTNET_HOST_PATH") ?? "dotnet")
        {
            RedirectStandardInput = true,
            RedirectStandardOutput = true,
            RedirectStandardError = true,
            UseShellExecute = false,
            WorkingDirectory = projectDirectory,
        };
        foreach (string argument in new[]
                 {
                     Path.Combine(Harness.SourceDirectory, "engine/csharp/ScriptHost/bin/Debug/net8.0/Marrowvane.ScriptHost.dll"),
                     gameAssembly, mainClass, projectDirectory, startScene, "0.016667", "0.000000", "0.000000",
                 })
        {
            start.ArgumentList.Add(argument);
        }
        Process process = Process.Start(start)!;
        process.StandardInput.NewLine = "\n";
        return process;
    }

    public void Dispose()
    {
        if (!host.HasExited)
        {
            host.Kill();
        }
        host.Dispose();
    }

    private string ReadLine()
    {
        var read = host.StandardOutput.ReadLineAsync();
        Assert.True(read.Wait(Patience), "the script host answers");
        return read.Result ?? throw new EndOfStreamException("script host output ended; stderr: " + host.StandardError.ReadToEnd());
    }

    private void Send(string line)
    {
        host.StandardInput.WriteLine(line);
        host.StandardInput.Flush();
    }

    // Starts the game, with the engine's answer to the offer first when given.
    private void Start(string? answer = null)
    {
        Assert.Equal(Harness.Offer, ReadLine());
        Assert.Equal("READY", ReadLine());
        if (answer != null)
        {
            Send(answer);
        }
        Send("START");
        Assert.Equal("LOG|Info|Arrow keys, WASD or a gamepad move, F1 shows the colliders, Escape quits. Collect every coin!", ReadLine());
        Assert.Equal(answer != null && answer.Contains("audio")
                         ? "MUSIC_PLAY|1|2|sounds/loop.wav"
                         : "LOG|Warn|Sound was asked for, but this engine does not play sound.", ReadLine());
        Assert.Equal("STARTED", ReadLine());
    }

    // One frame's answer, after the frame's event lines.
    private List<string> Frame(string keys, params string[] events)
    {
        foreach (string line in events)
        {
            host.StandardInput.WriteLine(line);
        }
        host.StandardInput.WriteLine($"FRAME|0.0166667|{keys}|640,360|");
        host.StandardInput.Flush();
        var lines = new List<string>();
        for (string line = ReadLine(); line != "END_FRAME"; line = ReadLine())
        {
            lines.Add(line);
        }
        return lines;
    }

    private static string[] PlayerSprite(List<string> frame) =>
        frame.Single(l => l.StartsWith("SPRITE|") && l.Contains("|assets/player.png|")).Split('|');

    [Fact]
    public void BasicGamePlaysFramesAndShutsDown()
    {
        Start();

        var frames = new List<List<string>>();
        for (int i = 0; i < 60; i++)
        {
            // Right for half a second, then left; F1 pressed on frame 10.
            string keys = i < 30 ? "39" : "37";
            frames.Add(Frame(i == 10 ? keys + ",112" : keys));
        }
        Assert.All(frames, f =>
        {
            Assert.Contains(f, l => l.StartsWith("CAMERA|"));
            Assert.Contains(f, l => l.StartsWith("SPRITE|") && l.Contains("assets/coin_spin.png"));
            Assert.Contains(f, l => l.StartsWith("RECT|"));
            Assert.Contains(f, l => l.StartsWith("COLLIDER|1|"));
            Assert.DoesNotContain(f, l => l.StartsWith("ERROR|"));
        });
        float X(List<string> f) => float.Parse(PlayerSprite(f)[1], CultureInfo.InvariantCulture);
        Assert.True(X(frames[29]) > X(frames[0]), "walks right");
        Assert.Equal("false", PlayerSprite(frames[29])[9]);
        Assert.True(X(frames[59]) < X(frames[29]), "walks left");
        Assert.Equal("true", PlayerSprite(frames[59])[9]); // mirrored when facing left
        Assert.DoesNotContain(frames[9], l => l.StartsWith("DEBUG_RECT|"));
        Assert.Contains(frames[10], l => l.StartsWith("DEBUG_RECT|"));

        Send("SHUTDOWN");
        Assert.True(host.WaitForExit((int)Patience.TotalMilliseconds));
        Assert.Equal(0, host.ExitCode);
    }

    // An engine that agreed to every extension: the stick walks the player, the
    // score bar is drawn on its layer in screen space with its count and the title
    // as text, the coins from the sheet, and Escape (tapped within one frame) ends
    // the run.
    [Fact]
    public void BasicGameSpeaksEveryExtension()
    {
        Start("EXTENSIONS|input,gamepad,draw,quit,audio,text,reload,errors,crossfade");
        var first = Frame("", "PAD_ADDED|0|Virtual Pad", "PAD|0|1|0|0|0|0|0");
        List<string> last = first;
        for (int i = 0; i < 20; i++)
        {
            last = Frame("", "PAD|0|1|0|0|0|0|0");
        }
        Assert.All(new[] { first, last }, f =>
        {
            Assert.DoesNotContain(f, l => l.StartsWith("ERROR|"));
            // Opaque walls on layer 0 and the unflipped player as the shorter lines
            // of version 1, which "draw" places in order; a SPRITE without flips.
            Assert.Contains(f, l => l.StartsWith("RECT|"));
            Assert.DoesNotContain(f, l => l.StartsWith("SPRITE|") && l.Split('|').Length != 9);
            Assert.Contains(f, l => l.StartsWith("FILL|10|1|16|16|"));
            Assert.Contains(f, l => l.StartsWith("TEXT_DRAW|10|1|") && l.EndsWith("||0 / 17"));
            Assert.Contains(f, l => l.StartsWith("TEXT_DRAW|10|1|") && l.EndsWith("||Marrowvane BasicGame"));
            Assert.Contains(f, l => l.StartsWith("IMAGE|0|0|") && l.EndsWith("|assets/coin_spin.png") && l.Contains("|16|16|0|"));
        });
        float X(List<string> f)
        {
            string[] player = f.Single(l => l.EndsWith("|assets/player.png")).Split('|');
            return float.Parse(player[player[0] == "SPRITE" ? 1 : 3], CultureInfo.InvariantCulture);
        }
        Assert.True(X(last) > X(first) + 50, "the stick walks the player right");

        var quitting = Frame("", "KEY_DOWN|27", "KEY_UP|27");
        Assert.Equal("QUIT", quitting[^1]);
        Send("SHUTDOWN");
        Assert.True(host.WaitForExit((int)Patience.TotalMilliseconds));
        Assert.Equal(0, host.ExitCode);
    }

    [Fact]
    public void ExceptionOnAGameThreadIsReportedBeforeTheHostEnds()
    {
        using Process crashing = StartHost(Harness.TestAssembly, typeof(CrashingThreadGame).FullName!, ".", "");
        crashing.StandardInput.NewLine = "\n";
        crashing.StandardInput.WriteLine("START");
        crashing.StandardInput.WriteLine("FRAME|0||0,0|");
        crashing.StandardInput.Flush();
        Assert.True(crashing.WaitForExit((int)Patience.TotalMilliseconds));
        string output = crashing.StandardOutput.ReadToEnd();
        Assert.Contains("\nERROR|Script host stopped: unhandled System.InvalidOperationException: worker failed\n", output);
        Assert.NotEqual(0, crashing.ExitCode);
    }

    [Fact]
    public void EndOfInputEndsTheHost()
    {
        Assert.Equal(Harness.Offer, ReadLine());
        Assert.Equal("READY", ReadLine());
        host.StandardInput.Close();
        Assert.True(host.WaitForExit((int)Patience.TotalMilliseconds));
        Assert.Equal(0, host.ExitCode);
    }
}

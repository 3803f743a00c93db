using System;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;
using Marrowvane.ScriptHost;

namespace Marrowvane.Tests;

[CollectionDefinition(nameof(ReloadSoak), DisableParallelization = true)]
public sealed class ReloadSoak
{
}

// Hot reload returns the old code's memory: many reloads in a row keep the script
// host's memory where the first one left it. Alone, so that no other test's
// allocations count.
[Collection(nameof(ReloadSoak))]
public class ReloadSoakTests
{
    public const int Reloads = 200;
    public const long MostGrowth = 20L << 20;

    [Fact]
    public void TwoHundredReloadsKeepTheMemoryOfTheFirst()
    {
        var engine = new StringBuilder("EXTENSIONS|reload,text,draw\nSTART\nFRAME|0.016||0,0|\n");
        for (int i = 0; i < Reloads; i++)
        {
            engine.Append("RELOAD\nFRAME|0.016||0,0|\n");
        }
        var input = new MemoryStream(Encoding.UTF8.GetBytes(engine.ToString()));
        var output = new MeasuringStream();
        int exitCode = ScriptHostSession.Run(Harness.Args(typeof(SoakGame).FullName!), input, output);
        Assert.Equal(0, exitCode);
        Assert.Equal(Reloads, output.Reloads);
        Console.WriteLine($"{Reloads} reloads: managed heap {output.First >> 10} KiB after the first, " +
                          $"{output.Most >> 10} KiB at most, {output.Last >> 10} KiB after the last; process " +
                          $"{output.FirstProcess >> 20} MiB after the first, {output.LastProcess >> 20} MiB after the last; " +
                          $"loads of the game's code alive: {output.Contexts} at most");
        Assert.True(output.Most - output.First < MostGrowth, $"{output.First} then up to {output.Most} bytes");
        Assert.True(output.LastProcess - output.FirstProcess < MostGrowth, $"{output.FirstProcess} then {output.LastProcess} bytes");
        Assert.True(output.Contexts <= 2, $"{output.Contexts} loads of the game's code alive");
    }

    // Counts the RELOADED answers as they are written and measures the memory at
    // each: the heap as the script host leaves it (no collection forced here), the
    // process's private memory, and the game contexts loaded.
    private sealed class MeasuringStream : MemoryStream
    {
        public int Reloads;
        public long First;
        public long Most;
        public long Last;
        public long FirstProcess;
        public long LastProcess;
        public int Contexts;

        public override void Write(byte[] buffer, int offset, int count)
        {
            string text = Encoding.UTF8.GetString(buffer, offset, count);
            int answers = text.Split('\n').Count(l => l == "RELOADED");
            if (answers > 0)
            {
                Reloads += answers;
                long memory = GC.GetTotalMemory(forceFullCollection: false);
                long process = Process.GetCurrentProcess().PrivateMemorySize64;
                (First, FirstProcess) = First == 0 ? (memory, process) : (First, FirstProcess);
                (Last, LastProcess) = (memory, process);
                Most = Math.Max(Most, memory);
                // Every load of the game's code, unloaded or not, until it is collected.
                Contexts = Math.Max(Contexts, AppDomain.CurrentDomain.GetAssemblies().Count(a => a.IsCollectible &&
                    a.GetName().Name == typeof(SoakGame).Assembly.GetName().Name));
            }
            Assert.DoesNotContain("LOG|Warn|The old game code", text);
        }
    }
}

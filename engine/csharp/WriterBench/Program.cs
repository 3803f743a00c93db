using System;
using System.Diagnostics;
using System.IO;
using System.Text;
using BenchGame;

namespace Marrowvane.WriterBench;

// The script host's side of the end-to-end scene (BenchGame.MovingSprites): each
// frame is one FRAME line handled by the GameRunner, the game's Update and Draw of
// Count sprites, END_FRAME and the one flush, into a stream that only counts bytes.
// Prints per frame the median and 99th percentile in ms of wall-clock time, the mean
// processor time (steadier on a busy machine), the bytes, and
// over the timed frames the garbage collections of each generation and the bytes
// allocated. Both protocols: version 1 (SPRITE lines with their flips) and the
// agreed "draw" extension (what today's engine reads), where these plain sprites
// take the shorter SPRITE line, without flips, instead of IMAGE.
//   dotnet Marrowvane.WriterBench.dll [sprites=20000] [frames=1000]
internal static class Program
{
    public static int Main(string[] args)
    {
        int sprites = args.Length > 0 ? int.Parse(args[0]) : 20000;
        int frames = args.Length > 1 ? int.Parse(args[1]) : 1000;
        Environment.SetEnvironmentVariable("MARROWVANE_BENCH_SPRITES", sprites.ToString());
        Console.WriteLine($"Script host answer of {sprites} moving sprites, {frames} frames after 200 warm-up frames");
        Run("version 1, SPRITE lines", ProtocolExtensions.None, frames);
        Run("draw agreed, SPRITE lines", ProtocolExtensions.Draw, frames);
        return 0;
    }

    private static void Run(string name, ProtocolExtensions extensions, int frames)
    {
        var output = new CountingStream();
        var writer = new LineWriter(output);
        var settings = new GameSettings(AppContext.BaseDirectory, string.Empty, 1f / 60f, 0f, 0f, 1280f, 720f);
        var runner = new GameRunner(new MovingSprites(), settings, writer);
        runner.Agree(extensions);
        byte[] frameLine = Encoding.ASCII.GetBytes("FRAME|0.0166667||640,360|0");

        for (int i = 0; i < 200; i++)
        {
            Answer(runner, writer, frameLine);
        }
        long bytesBefore = output.Bytes;
        Answer(runner, writer, frameLine);
        long bytesPerFrame = output.Bytes - bytesBefore;

        var milliseconds = new double[frames];
        int[] collectionsBefore = { GC.CollectionCount(0), GC.CollectionCount(1), GC.CollectionCount(2) };
        using Process process = Process.GetCurrentProcess();
        TimeSpan processorBefore = process.TotalProcessorTime;
        long allocatedBefore = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < frames; i++)
        {
            long start = Stopwatch.GetTimestamp();
            Answer(runner, writer, frameLine);
            milliseconds[i] = Stopwatch.GetElapsedTime(start).TotalMilliseconds;
        }
        long allocated = GC.GetAllocatedBytesForCurrentThread() - allocatedBefore;
        process.Refresh();
        double processorPerFrame = (process.TotalProcessorTime - processorBefore).TotalMilliseconds / frames;
        int gen0 = GC.CollectionCount(0) - collectionsBefore[0];
        int gen1 = GC.CollectionCount(1) - collectionsBefore[1];
        int gen2 = GC.CollectionCount(2) - collectionsBefore[2];

        Array.Sort(milliseconds);
        double median = milliseconds[frames / 2];
        double p99 = milliseconds[Math.Min(frames - 1, frames * 99 / 100)];
        Console.WriteLine($"{name}: median {median:F3} ms, p99 {p99:F3} ms per frame (wall clock), " +
                          $"{processorPerFrame:F3} ms of processor time per frame; {bytesPerFrame / 1024.0:F0} KiB a frame");
        Console.WriteLine($"  over {frames} frames: GC.CollectionCount(0..2) +{gen0} +{gen1} +{gen2}, {allocated} bytes allocated");
    }

    private static void Answer(GameRunner runner, LineWriter writer, byte[] frameLine)
    {
        runner.Frame(frameLine);
        writer.Word(Protocol.EndFrame);
        writer.Flush();
    }

    // A pipe with no one at the other end: counts what is written.
    private sealed class CountingStream : Stream
    {
        public long Bytes { get; private set; }
        public override bool CanRead => false;
        public override bool CanSeek => false;
        public override bool CanWrite => true;
        public override long Length => Bytes;
        public override long Position { get => Bytes; set => throw new NotSupportedException(); }
        public override void Flush() { }
        public override int Read(byte[] buffer, int offset, int count) => throw new NotSupportedException();
        public override long Seek(long offset, SeekOrigin origin) => throw new NotSupportedException();
        public override void SetLength(long value) => throw new NotSupportedException();
        public override void Write(byte[] buffer, int offset, int count) => Bytes += count;
        public override void Write(ReadOnlySpan<byte> buffer) => Bytes += buffer.Length;
    }
}

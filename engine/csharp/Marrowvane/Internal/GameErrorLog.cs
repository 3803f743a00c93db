using System;
using System.Collections.Generic;
using System.Diagnostics;

namespace Marrowvane;

// The errors of game code over a run. The first time an error is thrown it is
// written in full (ErrorReport); the same error thrown again (same place, type
// and stack, whatever its message: a message may hold the frame number) is only
// counted, and its count is logged at most every RepeatLogInterval, before the
// game is reloaded and when the game stops, with its last message when that
// changed. With the "errors" extension each frame in which game code threw ends
// with one GAME_ERROR line (docs/protocol.md) for the engine's error screen: the
// frame's first error, how often it was thrown so far, and where in the game's code.
internal sealed class GameErrorLog
{
    // Distinct errors remembered; past this, new ones are written in full every time.
    public const int MaxKinds = 256;

    // How often the count of an error that keeps coming is logged.
    public static readonly TimeSpan RepeatLogInterval = TimeSpan.FromSeconds(10);

    private sealed class Kind
    {
        public string Summary = string.Empty; // "Update: System.X: message", as first thrown
        public string Last = string.Empty;    // the same, as last thrown
        public string Place = string.Empty;
        public int Count;
        public int Unlogged;                  // repeats not logged yet
        public long LoggedAt;                 // Stopwatch timestamp of its last log line
    }

    private readonly Dictionary<string, Kind> kinds = new(StringComparer.Ordinal);
    private Kind? frameError;

    public void Report(LineWriter writer, string where, Exception exception)
    {
        string stack = ErrorReport.GameStack(exception);
        string summary = $"{where}: {ErrorReport.Describe(exception)}";
        string signature = $"{where}\n{exception.GetType().FullName}\n{stack}";
        if (!kinds.TryGetValue(signature, out Kind? kind))
        {
            ErrorReport.Write(writer, where, exception);
            kind = new Kind { Summary = summary, Place = ErrorReport.GamePlace(exception), LoggedAt = Stopwatch.GetTimestamp() };
            if (kinds.Count < MaxKinds)
            {
                kinds.Add(signature, kind);
            }
        }
        else
        {
            kind.Unlogged++;
        }
        kind.Last = summary;
        kind.Count++;
        frameError ??= kind;
    }

    // The end of a frame: its GAME_ERROR line when errorsAgreed, and the counts
    // that are due.
    public void EndFrame(LineWriter writer, bool errorsAgreed)
    {
        if (frameError != null && errorsAgreed)
        {
            WriteGameError(writer, frameError.Count, frameError.Place, frameError.Last);
        }
        frameError = null;
        foreach (Kind kind in kinds.Values)
        {
            if (kind.Unlogged > 0 && Stopwatch.GetElapsedTime(kind.LoggedAt) >= RepeatLogInterval)
            {
                LogRepeats(writer, kind);
            }
        }
    }

    // GAME_ERROR|count|place|message: the place without '|', the message on one line.
    public static void WriteGameError(LineWriter writer, int count, string place, string message)
    {
        writer.Begin(Protocol.GameError);
        writer.Field(count);
        writer.Field(place.Replace('|', '/').AsSpan());
        writer.Field(ErrorReport.OneLine(message).AsSpan());
        writer.EndLine();
    }

    // Logs every count not logged yet and forgets the errors (a reload or the end).
    public void Flush(LineWriter writer)
    {
        foreach (Kind kind in kinds.Values)
        {
            if (kind.Unlogged > 0)
            {
                LogRepeats(writer, kind);
            }
        }
        kinds.Clear();
        frameError = null;
    }

    private static void LogRepeats(LineWriter writer, Kind kind)
    {
        string times = kind.Unlogged == 1 ? "once more" : $"{kind.Unlogged} more times";
        string last = kind.Last == kind.Summary ? string.Empty : $"; the last time: {kind.Last}";
        Logger.WriteLines(writer, LogLevel.Error, $"{kind.Summary} (thrown {times}; {kind.Count} times in all{last})");
        kind.Unlogged = 0;
        kind.LoggedAt = Stopwatch.GetTimestamp();
    }
}

using System;
using System.IO;
using System.Text;

namespace Marrowvane.ScriptHost;

// The script host's side of the line protocol (docs/protocol.md). Once the game
// is loaded: the offer EXTENSIONS|input,gamepad,draw,quit,audio,text,reload,errors,fonts,crossfade,
// then READY. The engine's first line after that is its answer EXTENSIONS|<agreed>, or START from
// an engine that agreed to nothing (version 1 from then on). Engine to host:
// START, the event lines of agreed extensions, FRAME|..., SHUTDOWN. Host to engine:
// STARTED after START, and for each FRAME the frame's lines followed by END_FRAME.
// With "reload" agreed, RELOAD (before a FRAME) loads the game's new code and carries
// its state over (GameReloader), answered by RELOADED or RELOAD_FAILED|reason. With
// "fonts" agreed, FONT_CHANGED|font (before a FRAME) has MeasureText read that font again.
// Each answer goes out in chunks of whole lines as it is made and is flushed at
// its end (LineWriter). SHUTDOWN or the end of the
// input ends the session with exit code 0; a game that cannot be loaded gives one
// ERROR line and exit code 1 without READY. Each problem in the project's
// project.json is one warning (LOG|Warn), written before anything else.
internal static class ScriptHostSession
{
    public const int ExitOk = 0;
    public const int ExitFailed = 1;

    public static int Run(string[] args, Stream input, Stream output, Action<Logger>? redirectConsole = null)
    {
        var writer = new LineWriter(output);
        var hostLog = new Logger();
        hostLog.Attach(writer);
        redirectConsole?.Invoke(hostLog);
        try
        {
            GameRunner? runner = Load(args, writer, hostLog, out GameReloader? reloader);
            if (runner == null)
            {
                hostLog.Drain();
                writer.Flush();
                return ExitFailed;
            }
            writer.Begin(Protocol.Extensions);
            writer.FieldBytes(Protocol.OfferedExtensions);
            writer.EndLine();
            writer.Word(Protocol.Ready);
            hostLog.Drain();
            writer.Flush();
            Serve(new LineReader(input), runner, reloader!, writer, hostLog);
            return ExitOk;
        }
        catch (IOException)
        {
            // The engine closed the pipes; there is no one left to tell.
            return ExitOk;
        }
        catch (Exception exception)
        {
            // A fault of the script host itself, not of the game: say so and stop.
            WriteError(writer, $"Script host failed: {ErrorReport.Describe(exception)}");
            Logger.WriteLines(writer, LogLevel.Error, exception.StackTrace ?? string.Empty);
            writer.Flush();
            return ExitFailed;
        }
    }

    private static GameRunner? Load(string[] args, LineWriter writer, Logger hostLog, out GameReloader? reloader)
    {
        reloader = null;
        if (!HostArguments.TryParse(args, out HostArguments? arguments, out string error))
        {
            WriteError(writer, error);
            return null;
        }
        foreach (string warning in ProjectFileCheck.CheckDirectory(arguments!.ProjectDirectory, ProjectSchema.Load()))
        {
            hostLog.Warn(warning);
        }
        GameLoader.Loaded? loaded = GameLoader.TryLoad(arguments.GameAssemblyPath, arguments.MainClass, out GameLoader.Failure? failure);
        if (loaded == null)
        {
            WriteError(writer, failure!.Message);
            if (failure.GameException?.StackTrace is string stack)
            {
                Logger.WriteLines(writer, LogLevel.Error, stack);
            }
            return null;
        }
        reloader = new GameReloader(arguments.GameAssemblyPath, arguments.MainClass, loaded.Context);
        return new GameRunner(loaded.Game, arguments.ToSettings(), writer);
    }

    private static void Serve(LineReader reader, GameRunner runner, GameReloader reloader, LineWriter writer, Logger hostLog)
    {
        int skippedReported = 0;
        bool answerAwaited = true;
        while (reader.TryReadLine(out ReadOnlySpan<byte> line))
        {
            if (reader.SkippedLines != skippedReported)
            {
                skippedReported = reader.SkippedLines;
                hostLog.Warn($"Skipped a line from the engine longer than {LineReader.MaxLineLength} bytes.");
            }
            bool isAnswer = answerAwaited && Protocol.IsDataLine(line, Protocol.Extensions);
            answerAwaited = false;
            if (isAnswer)
            {
                runner.Agree(Protocol.ParseExtensions(line[(Protocol.Extensions.Length + 1)..]));
            }
            else if (Protocol.IsDataLine(line, Protocol.Frame))
            {
                runner.Frame(line);
                Answer(writer, hostLog, Protocol.EndFrame);
            }
            else if (line.SequenceEqual(Protocol.Start))
            {
                runner.Start();
                Answer(writer, hostLog, Protocol.Started);
            }
            else if (line.SequenceEqual(Protocol.Shutdown))
            {
                break;
            }
            else if (line.SequenceEqual(Protocol.Reload) && (runner.Extensions & ProtocolExtensions.Reload) != 0)
            {
                Reload(reloader, runner, writer, hostLog);
            }
            else if (Protocol.IsDataLine(line, Protocol.FontChanged) && (runner.Extensions & ProtocolExtensions.Fonts) != 0)
            {
                runner.FontChanged(line[(Protocol.FontChanged.Length + 1)..]);
            }
            else if (!line.IsEmpty && !runner.TryEvent(line))
            {
                hostLog.Warn($"Ignored a line from the engine: {Encoding.UTF8.GetString(line)}");
            }
        }
        runner.Stop();
        hostLog.Drain();
        writer.Flush();
    }

    // RELOADED, or RELOAD_FAILED with the reason (and the stack of a constructor that
    // threw); the answer goes out with the next frame's.
    private static void Reload(GameReloader reloader, GameRunner runner, LineWriter writer, Logger hostLog)
    {
        GameReloader.Outcome outcome = reloader.Reload(runner);
        reloader.CollectOldCode(runner);
        if (outcome.Reloaded)
        {
            hostLog.Info(outcome.Message);
            hostLog.Drain();
            writer.Word(Protocol.Reloaded);
            return;
        }
        WriteReloadFailed(writer, outcome.Message);
        if (outcome.GameException != null)
        {
            Logger.WriteLines(writer, LogLevel.Error, ErrorReport.GameStack(outcome.GameException));
        }
    }

    public static void WriteReloadFailed(LineWriter writer, string message)
    {
        writer.Begin(Protocol.ReloadFailed);
        writer.Field(ErrorReport.OneLine(message).AsSpan());
        writer.EndLine();
    }

    private static void Answer(LineWriter writer, Logger hostLog, ReadOnlySpan<byte> word)
    {
        hostLog.Drain();
        writer.Word(word);
        writer.Flush();
    }

    private static void WriteError(LineWriter writer, string message)
    {
        writer.Begin(Protocol.Error);
        writer.Field(ErrorReport.OneLine(message).AsSpan());
        writer.EndLine();
    }
}

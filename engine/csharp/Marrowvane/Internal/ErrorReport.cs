using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;

namespace Marrowvane;

// How an exception from game code reaches the engine's console: one ERROR line
// naming where it happened, the exception type and message (line breaks become
// blanks), then its stack trace and those of its inner exceptions as LOG|Error| lines.
// The stack is the game's: the frames of the script host and the game API that
// called into the game (below the game's last frame) are left out.
internal static class ErrorReport
{
    public static void Write(LineWriter writer, string where, Exception exception)
    {
        writer.Begin(Protocol.Error);
        writer.Field($"{where}: {Describe(exception)}".AsSpan());
        writer.EndLine();
        WriteStack(writer, exception);
        for (Exception? inner = exception.InnerException; inner != null; inner = inner.InnerException)
        {
            Logger.WriteLines(writer, LogLevel.Error, $"Caused by {Describe(inner)}");
            WriteStack(writer, inner);
        }
    }

    // "System.InvalidOperationException: message" on one line.
    public static string Describe(Exception exception) =>
        $"{exception.GetType().FullName}: {OneLine(exception.Message)}";

    public static string OneLine(string text) =>
        text.Replace("\r\n", " ").Replace('\r', ' ').Replace('\n', ' ');

    // The stack trace as the game's author reads it: from where it was thrown
    // down to the game's outermost frame; the callers below that (the script
    // host running the game) are cut. A stack with no frame of the game is whole.
    public static string GameStack(Exception exception)
    {
        StackFrame[] frames = new StackTrace(exception, fNeedFileInfo: true).GetFrames();
        int last = Array.FindLastIndex(frames, IsGameFrame);
        if (last < 0)
        {
            return exception.StackTrace ?? string.Empty;
        }
        var lines = new List<string>(last + 1);
        for (int i = 0; i <= last; i++)
        {
            lines.Add(new StackTrace(frames[i]).ToString().TrimEnd('\r', '\n'));
        }
        return string.Join('\n', lines);
    }

    // Where in the game's code it was thrown: "PlayScene.cs:42 (BasicGame.PlayScene.Update)"
    // when the game's pdb gives the line, else the method; empty when no frame is the game's.
    public static string GamePlace(Exception exception)
    {
        foreach (StackFrame frame in new StackTrace(exception, fNeedFileInfo: true).GetFrames())
        {
            if (!IsGameFrame(frame))
            {
                continue;
            }
            MethodBase method = frame.GetMethod()!;
            string name = $"{method.DeclaringType?.FullName}.{method.Name}";
            string? file = frame.GetFileName();
            return string.IsNullOrEmpty(file)
                ? name
                : $"{Path.GetFileName(file)}:{frame.GetFileLineNumber()} ({name})";
        }
        return string.Empty;
    }

    // A frame of the game's own code: not the framework's, not the game API's nor the
    // script host's.
    public static bool IsGameFrame(StackFrame frame)
    {
        Assembly? assembly = frame.GetMethod()?.DeclaringType?.Assembly;
        if (assembly == null || assembly == typeof(ErrorReport).Assembly || assembly == Assembly.GetEntryAssembly() ||
            assembly == typeof(object).Assembly)
        {
            return false;
        }
        string name = assembly.GetName().Name ?? string.Empty;
        return !name.StartsWith("System.", StringComparison.Ordinal) && !name.StartsWith("Microsoft.", StringComparison.Ordinal) &&
               name != "System" && name != "netstandard" && !name.StartsWith("xunit", StringComparison.Ordinal);
    }

    private static void WriteStack(LineWriter writer, Exception exception)
    {
        string stack = GameStack(exception);
        if (!string.IsNullOrEmpty(stack))
        {
            Logger.WriteLines(writer, LogLevel.Error, stack);
        }
    }
}

using System;

namespace Marrowvane;

// Every word of the line protocol between the engine and the script host, as the
// UTF-8 bytes on the wire; the grammar is written down once, at the top of the
// engine's engine/src/script/ScriptProtocol.h. The names are the wire's own:
// DebugRect is "DEBUG_RECT". A data line is its tag, then each field after a
// Separator; LineWriter.Begin takes the tag and Field adds the separators.
internal static class Protocol
{
    public const byte Separator = (byte)'|';

    // Engine to script host.
    public static ReadOnlySpan<byte> Start => "START"u8;
    public static ReadOnlySpan<byte> Frame => "FRAME"u8;
    public static ReadOnlySpan<byte> Shutdown => "SHUTDOWN"u8;

    // Script host to engine: whole-line words.
    public static ReadOnlySpan<byte> Ready => "READY"u8;
    public static ReadOnlySpan<byte> Started => "STARTED"u8;
    public static ReadOnlySpan<byte> EndFrame => "END_FRAME"u8;

    // Script host to engine: data line tags.
    public static ReadOnlySpan<byte> Log => "LOG"u8;
    public static ReadOnlySpan<byte> Error => "ERROR"u8;
    public static ReadOnlySpan<byte> Rect => "RECT"u8;
    public static ReadOnlySpan<byte> Sprite => "SPRITE"u8;
    public static ReadOnlySpan<byte> Camera => "CAMERA"u8;
    public static ReadOnlySpan<byte> Collider => "COLLIDER"u8;
    public static ReadOnlySpan<byte> DebugRect => "DEBUG_RECT"u8;

    // The level field of a LOG line, and the flips of a SPRITE line.
    public static ReadOnlySpan<byte> LogInfo => "Info"u8;
    public static ReadOnlySpan<byte> LogWarn => "Warn"u8;
    public static ReadOnlySpan<byte> LogError => "Error"u8;
    public static ReadOnlySpan<byte> True => "true"u8;
    public static ReadOnlySpan<byte> False => "false"u8;

    // Whether line is a data line of tag: the tag, then a separator.
    public static bool IsDataLine(ReadOnlySpan<byte> line, ReadOnlySpan<byte> tag) =>
        line.Length > tag.Length && line[tag.Length] == Separator && line.StartsWith(tag);
}

using System;

namespace Marrowvane;

// Every word of the line protocol between the engine and the script host, as the
// UTF-8 bytes on the wire; the grammar is written down once, in docs/protocol.md.
// The names are the wire's own: DebugRect is "DEBUG_RECT". A data line is its
// tag, then each field after a Separator; LineWriter.Begin takes the tag and
// Field adds the separators.
internal static class Protocol
{
    public const byte Separator = (byte)'|';

    // The longest line the engine takes, without its LF (the engine's
    // LineAssembler::kMaxLineLength); a longer one it drops whole.
    public const int MaxLineBytes = 1048576;

    // Engine to script host.
    public static ReadOnlySpan<byte> Start => "START"u8;
    public static ReadOnlySpan<byte> Frame => "FRAME"u8;
    public static ReadOnlySpan<byte> Shutdown => "SHUTDOWN"u8;

    // Engine to script host, extension "reload": load the game assembly again, before FRAME.
    public static ReadOnlySpan<byte> Reload => "RELOAD"u8;

    // Engine to script host, extension "fonts": a font file was loaded again, before FRAME.
    public static ReadOnlySpan<byte> FontChanged => "FONT_CHANGED"u8;

    // Engine to script host, extension "input": the frame's events, before FRAME.
    public static ReadOnlySpan<byte> KeyDown => "KEY_DOWN"u8;
    public static ReadOnlySpan<byte> KeyRepeat => "KEY_REPEAT"u8;
    public static ReadOnlySpan<byte> KeyUp => "KEY_UP"u8;
    public static ReadOnlySpan<byte> ButtonDown => "BUTTON_DOWN"u8;
    public static ReadOnlySpan<byte> ButtonUp => "BUTTON_UP"u8;
    public static ReadOnlySpan<byte> Wheel => "WHEEL"u8;
    public static ReadOnlySpan<byte> Text => "TEXT"u8;
    public static ReadOnlySpan<byte> MouseEnter => "MOUSE_ENTER"u8;
    public static ReadOnlySpan<byte> MouseLeave => "MOUSE_LEAVE"u8;
    public static ReadOnlySpan<byte> FocusGained => "FOCUS_GAINED"u8;
    public static ReadOnlySpan<byte> FocusLost => "FOCUS_LOST"u8;
    public static ReadOnlySpan<byte> Resize => "RESIZE"u8;

    // Engine to script host, extension "gamepad": after the input events, before FRAME.
    public static ReadOnlySpan<byte> PadAdded => "PAD_ADDED"u8;
    public static ReadOnlySpan<byte> PadRemoved => "PAD_REMOVED"u8;
    public static ReadOnlySpan<byte> PadDown => "PAD_DOWN"u8;
    public static ReadOnlySpan<byte> PadUp => "PAD_UP"u8;
    public static ReadOnlySpan<byte> Pad => "PAD"u8;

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

    // Script host to engine, extensions "draw" and "quit".
    public static ReadOnlySpan<byte> Fill => "FILL"u8;
    public static ReadOnlySpan<byte> Image => "IMAGE"u8;
    public static ReadOnlySpan<byte> Quit => "QUIT"u8;

    // Script host to engine, extension "audio".
    public static ReadOnlySpan<byte> SoundPlay => "SOUND_PLAY"u8;
    public static ReadOnlySpan<byte> SoundSet => "SOUND_SET"u8;
    public static ReadOnlySpan<byte> SoundStop => "SOUND_STOP"u8;
    public static ReadOnlySpan<byte> MusicPlay => "MUSIC_PLAY"u8;
    public static ReadOnlySpan<byte> MusicStop => "MUSIC_STOP"u8;
    public static ReadOnlySpan<byte> Volume => "VOLUME"u8;

    // Script host to engine, extension "crossfade" (with "audio").
    public static ReadOnlySpan<byte> MusicCrossfade => "MUSIC_CROSSFADE"u8;

    // Script host to engine, extension "text".
    public static ReadOnlySpan<byte> TextDraw => "TEXT_DRAW"u8;

    // Script host to engine, extension "reload": the answer to RELOAD.
    public static ReadOnlySpan<byte> Reloaded => "RELOADED"u8;
    public static ReadOnlySpan<byte> ReloadFailed => "RELOAD_FAILED"u8;

    // Script host to engine, extension "errors": the frame's error from game code.
    public static ReadOnlySpan<byte> GameError => "GAME_ERROR"u8;

    // Both ways, once: the host's offer before READY, the engine's answer before START.
    public static ReadOnlySpan<byte> Extensions => "EXTENSIONS"u8;

    // Every extension this host speaks, as the offer names them.
    public static ReadOnlySpan<byte> OfferedExtensions => "input,gamepad,draw,quit,audio,text,reload,errors,fonts,crossfade"u8;

    // The level field of a LOG line, and the flips of a SPRITE line.
    public static ReadOnlySpan<byte> LogInfo => "Info"u8;
    public static ReadOnlySpan<byte> LogWarn => "Warn"u8;
    public static ReadOnlySpan<byte> LogError => "Error"u8;
    public static ReadOnlySpan<byte> True => "true"u8;
    public static ReadOnlySpan<byte> False => "false"u8;

    // Cuts the line at '|' into at most fields.Length pieces; the last piece keeps
    // any further separators.
    public static int SplitFields(ReadOnlySpan<byte> line, Span<Range> fields)
    {
        int count = 0;
        int start = 0;
        while (count < fields.Length - 1)
        {
            int separator = line[start..].IndexOf(Protocol.Separator);
            if (separator < 0)
            {
                break;
            }
            fields[count++] = new Range(start, start + separator);
            start += separator + 1;
        }
        fields[count++] = new Range(start, line.Length);
        return count;
    }

    // The extensions a comma-separated list names; unknown names are ignored.
    public static ProtocolExtensions ParseExtensions(ReadOnlySpan<byte> list)
    {
        var named = ProtocolExtensions.None;
        while (!list.IsEmpty)
        {
            int comma = list.IndexOf((byte)',');
            ReadOnlySpan<byte> name = comma < 0 ? list : list[..comma];
            named |= name.SequenceEqual("input"u8) ? ProtocolExtensions.Input
                : name.SequenceEqual("gamepad"u8) ? ProtocolExtensions.Gamepad
                : name.SequenceEqual("draw"u8) ? ProtocolExtensions.Draw
                : name.SequenceEqual("quit"u8) ? ProtocolExtensions.Quit
                : name.SequenceEqual("audio"u8) ? ProtocolExtensions.Audio
                : name.SequenceEqual("text"u8) ? ProtocolExtensions.Text
                : name.SequenceEqual("reload"u8) ? ProtocolExtensions.Reload
                : name.SequenceEqual("errors"u8) ? ProtocolExtensions.Errors
                : name.SequenceEqual("fonts"u8) ? ProtocolExtensions.Fonts
                : name.SequenceEqual("crossfade"u8) ? ProtocolExtensions.Crossfade
                : ProtocolExtensions.None;
            list = comma < 0 ? default : list[(comma + 1)..];
        }
        return named;
    }

    // Whether line is a data line of tag: the tag, then a separator.
    public static bool IsDataLine(ReadOnlySpan<byte> line, ReadOnlySpan<byte> tag) =>
        line.Length > tag.Length && line[tag.Length] == Separator && line.StartsWith(tag);
}

using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Numerics;
using System.Text;

namespace Marrowvane.Tests;

// The cases of engine/csharp/protocol-vectors.txt, which the engine's tests share:
// every line the script host writes is the one its values give, through the code
// a game calls; every line the engine writes reads back to its values. A kind this
// side does not know is skipped, so sections may arrive in any order.
public class ProtocolVectorTests
{
    public static IEnumerable<object[]> Cases() =>
        Harness.VectorCases("protocol-vectors.txt");

    private static float F(string text) => float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
    private static int I(string text) => int.Parse(text, CultureInfo.InvariantCulture);

    [Theory]
    [MemberData(nameof(Cases))]
    public void LinesMatchTheirValues(string kind, string values, string line)
    {
        string[] v = values == "-" ? Array.Empty<string>() : values.Split(' ');
        switch (kind)
        {
            case "FRAME":
                CheckFrame(v, line);
                break;
            case "RECT" or "DEBUG_RECT" or "SPRITE" or "CAMERA" or "COLLIDER":
                Assert.Equal(line, VersionOneLine(kind, v));
                break;
            case "FILL" or "IMAGE":
                Assert.Equal(new[] { line }, Drawn(kind, v));
                break;
            case "TEXT_DRAW":
                Assert.Equal(new[] { line }, DrawnText(v));
                break;
            case "QUIT":
                Assert.Equal(line, QuitLine());
                break;
            case "SOUND_PLAY" or "SOUND_SET" or "SOUND_STOP" or "MUSIC_PLAY" or "MUSIC_CROSSFADE" or "MUSIC_STOP" or "VOLUME":
                Assert.Equal(line, AudioLine(kind, v));
                break;
            case "EXTENSIONS":
                Assert.Equal(line, Harness.Session(Harness.Args(typeof(RecordingGame).FullName!)).Lines[0]);
                Assert.Equal(ProtocolExtensions.Input | ProtocolExtensions.Gamepad | ProtocolExtensions.Draw | ProtocolExtensions.Quit | ProtocolExtensions.Audio | ProtocolExtensions.Text |
                             ProtocolExtensions.Reload | ProtocolExtensions.Errors | ProtocolExtensions.Fonts | ProtocolExtensions.Crossfade,
                             Protocol.ParseExtensions(Encoding.UTF8.GetBytes(v[0])));
                break;
            case "RELOADED" or "RELOAD_FAILED" or "GAME_ERROR":
                Assert.Equal(line, ReloadOrErrorLine(kind, v));
                break;
            default:
                CheckEvent(kind, v, line);
                break;
        }
    }

    private static string ReloadOrErrorLine(string kind, string[] v)
    {
        var writer = new LineWriter(new MemoryStream());
        if (kind == "RELOADED")
        {
            writer.Word(Protocol.Reloaded);
        }
        else if (kind == "RELOAD_FAILED")
        {
            Marrowvane.ScriptHost.ScriptHostSession.WriteReloadFailed(writer, string.Join(' ', v));
        }
        else
        {
            GameErrorLog.WriteGameError(writer, I(v[0]), v[1] == "-" ? string.Empty : v[1], string.Join(' ', v[2..]));
        }
        return Encoding.UTF8.GetString(writer.Pending).TrimEnd('\n');
    }

    private static void CheckFrame(string[] v, string line)
    {
        var input = new Input();
        input.BeginFrame();
        Assert.True(FrameLine.TryRead(Encoding.UTF8.GetBytes(line), input, out float dt));
        Assert.Equal(F(v[0]), dt);
        foreach (string key in v[1] == "-" ? Array.Empty<string>() : v[1].Split(','))
        {
            Assert.True(input.IsKeyDown(I(key)));
        }
        string[] mouse = v[2].Split(',');
        Assert.Equal((I(mouse[0]), I(mouse[1])), (input.MouseX, input.MouseY));
        foreach (string button in v[3] == "-" ? Array.Empty<string>() : v[3].Split(','))
        {
            Assert.True(input.IsMouseButtonDown((MouseButton)I(button)));
        }
    }

    // The lines of version 1, composed field by field as the host composes them.
    private static string VersionOneLine(string kind, string[] v)
    {
        var writer = new LineWriter(new MemoryStream());
        writer.Begin(Encoding.ASCII.GetBytes(kind));
        int at = 0;
        if (kind == "COLLIDER")
        {
            writer.Field(I(v[at++]));
        }
        int floats = kind == "CAMERA" ? 5 : 4;
        for (int i = 0; i < floats; i++)
        {
            writer.Field(F(v[at++]));
        }
        if (kind is "RECT" or "DEBUG_RECT" or "SPRITE")
        {
            for (int i = 0; i < 3; i++)
            {
                writer.Field(I(v[at++]));
            }
        }
        if (kind == "SPRITE")
        {
            string path = string.Join(' ', v[at..^2]);
            writer.Field(path.AsSpan());
            writer.Field(bool.Parse(v[^2]));
            writer.Field(bool.Parse(v[^1]));
        }
        writer.EndLine();
        return Encoding.UTF8.GetString(writer.Pending).TrimEnd('\n');
    }

    // FILL and IMAGE as the Canvas draws them with "draw" agreed.
    private static List<string> Drawn(string kind, string[] v)
    {
        int layer = I(v[0]);
        var box = new Rect(F(v[2]), F(v[3]), F(v[4]), F(v[5]));
        var color = new Color(I(v[6]), I(v[7]), I(v[8]), I(v[9]));
        var game = new DrawingVectorGame(canvas =>
        {
            Canvas target = v[1] == "1" ? canvas.Screen : canvas;
            if (kind == "FILL")
            {
                target.DrawRect(box, color, layer);
                return;
            }
            int flips = I(v[20]);
            target.DrawSprite(string.Join(' ', v[21..]), box, flipX: (flips & 1) != 0, flipY: (flips & 2) != 0,
                              fallback: new Color(I(v[10]), I(v[11]), I(v[12])), tint: color,
                              source: new Rect(I(v[13]), I(v[14]), I(v[15]), I(v[16])), rotation: F(v[17]),
                              pivot: new Vector2(F(v[18]), F(v[19])), layer: layer);
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Draw);
        runner.Frame("FRAME|0||0,0|"u8);
        return take().Where(l => !l.StartsWith("CAMERA|")).ToList();
    }

    // The line of kind that the game's Audio calls write (the last, after the
    // SOUND_PLAY that makes handle 1 for SOUND_SET and SOUND_STOP).
    private static string AudioLine(string kind, string[] v)
    {
        var game = new UpdatingVectorGame(audio =>
        {
            switch (kind)
            {
                case "SOUND_PLAY":
                    audio.Play(string.Join(' ', v[5..]), F(v[1]), F(v[2]), F(v[3]), loop: v[4] == "1");
                    break;
                case "SOUND_SET":
                    SoundHandle handle = audio.Play("a.wav");
                    handle.Volume = F(v[1]);
                    handle.Pan = F(v[2]);
                    handle.Pitch = F(v[3]);
                    break;
                case "SOUND_STOP":
                    audio.Play("a.wav").Stop();
                    break;
                case "MUSIC_PLAY":
                    audio.PlayMusic(string.Join(' ', v[2..]), loop: v[0] == "1", fadeIn: F(v[1]));
                    break;
                case "MUSIC_CROSSFADE":
                    audio.PlayMusic(string.Join(' ', v[3..]), loop: v[0] == "1", fadeIn: F(v[1]), crossFade: F(v[2]));
                    break;
                case "MUSIC_STOP":
                    audio.StopMusic(F(v[0]));
                    break;
                default:
                    audio.MasterVolume = F(v[0]);
                    audio.MusicVolume = F(v[1]);
                    audio.EffectsVolume = F(v[2]);
                    break;
            }
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Audio | ProtocolExtensions.Crossfade);
        runner.Frame("FRAME|0||0,0|"u8);
        return take().Last(l => l.StartsWith(kind + "|"));
    }

    // TEXT_DRAW as the Canvas draws it with "draw" and "text" agreed; the text is
    // the rest of the values, <LF> a line break and <CR> a carriage return.
    private static List<string> DrawnText(string[] v)
    {
        string text = string.Join(' ', v[13..]).Replace("<LF>", "\n").Replace("<CR>", "\r");
        var game = new DrawingVectorGame(canvas =>
        {
            Canvas target = v[1] == "1" ? canvas.Screen : canvas;
            target.DrawText(text, F(v[2]), F(v[3]), F(v[4]), new Color(I(v[5]), I(v[6]), I(v[7]), I(v[8])),
                            (TextAlign)I(v[9]), F(v[10]), v[12] == "-" ? null : v[12], I(v[11]) == 1, I(v[0]));
        });
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Draw | ProtocolExtensions.Text);
        runner.Frame("FRAME|0||0,0|"u8);
        return take().Where(l => !l.StartsWith("CAMERA|")).ToList();
    }

    private static string QuitLine()
    {
        var game = new RecordingGame();
        var (runner, take) = Harness.Runner(game, agreed: ProtocolExtensions.Quit);
        game.Quit();
        runner.Frame("FRAME|0||0,0|"u8);
        return take().Last();
    }

    // The engine's event lines, read as the host reads them within one frame.
    private static void CheckEvent(string kind, string[] v, string line)
    {
        var game = new RecordingGame();
        var (runner, _) = Harness.Runner(game, agreed: ProtocolExtensions.Input | ProtocolExtensions.Gamepad);
        Input input = game.Input;
        string rest = string.Join(' ', v);
        string[]? before = kind switch
        {
            "MOUSE_ENTER" => new[] { "MOUSE_LEAVE" },
            "FOCUS_GAINED" => new[] { "FOCUS_LOST" },
            "PAD_REMOVED" or "PAD_DOWN" or "PAD_UP" or "PAD" => new[] { $"PAD_ADDED|{v[0]}|Pad" },
            "KEY_DOWN" or "KEY_UP" or "KEY_REPEAT" or "BUTTON_DOWN" or "BUTTON_UP" or "WHEEL" or "TEXT" or
                "MOUSE_LEAVE" or "FOCUS_LOST" or "RESIZE" or "PAD_ADDED" => Array.Empty<string>(),
            _ => null,
        };
        if (before == null)
        {
            return; // a kind this side does not know
        }
        Harness.Frame(runner, before.Append(line).Append("FRAME|0||0,0|").ToArray());
        Gamepad? pad = v.Length > 0 && kind.StartsWith("PAD") ? input.Gamepads.FirstOrDefault(p => p.Id == I(v[0])) : null;
        switch (kind)
        {
            case "KEY_DOWN": Assert.True(input.WasKeyPressed(I(v[0]))); break;
            case "KEY_UP": Assert.True(input.WasKeyReleased(I(v[0]))); break;
            case "KEY_REPEAT": Assert.True(input.WasKeyRepeated(I(v[0]))); break;
            case "BUTTON_DOWN": Assert.True(input.WasMouseButtonPressed((MouseButton)I(v[0]))); break;
            case "BUTTON_UP": Assert.True(input.WasMouseButtonReleased((MouseButton)I(v[0]))); break;
            case "WHEEL": Assert.Equal((F(v[0]), F(v[1])), (input.WheelX, input.WheelY)); break;
            case "TEXT": Assert.Equal(rest, input.Text); break;
            case "MOUSE_ENTER" or "MOUSE_LEAVE": Assert.Equal(kind == "MOUSE_ENTER", input.IsMouseInWindow); break;
            case "FOCUS_GAINED" or "FOCUS_LOST": Assert.Equal(kind == "FOCUS_GAINED", input.HasFocus); break;
            case "RESIZE": Assert.Equal((I(v[0]), I(v[1])), (input.WindowWidth, input.WindowHeight)); break;
            case "PAD_ADDED": Assert.Equal(string.Join(' ', v[1..]), pad!.Name); break;
            case "PAD_REMOVED": Assert.Null(pad); break;
            case "PAD_DOWN": Assert.True(pad!.WasButtonPressed((GamepadButton)I(v[1]))); break;
            case "PAD_UP": Assert.True(pad!.WasButtonReleased((GamepadButton)I(v[1]))); break;
            case "PAD":
                Assert.Equal((new Vector2(F(v[1]), F(v[2])), new Vector2(F(v[3]), F(v[4])), F(v[5]), F(v[6])),
                             (pad!.RawLeftStick, pad.RawRightStick, pad.RawLeftTrigger, pad.RawRightTrigger));
                break;
        }
    }

    private sealed class DrawingVectorGame(Action<Canvas> draw) : Game
    {
        public override void Draw(Canvas canvas) => draw(canvas);
    }

    private sealed class UpdatingVectorGame(Action<Audio> update) : Game
    {
        public override void Update(float dt) => update(Audio);
    }
}

using System;
using System.Buffers.Text;
using System.Globalization;
using System.Numerics;
using System.Text;

namespace Marrowvane;

// Reads the engine's event lines of the extensions "input" and "gamepad", sent
// before the frame's FRAME line, into the next frame's Input (after
// Input.BeginFrame). A line of an extension that was not agreed, an unknown tag,
// a wrong field count or a bad number leaves Input as it was and gives false.
internal static class EventLine
{
    private const int MaxFields = 8; // PAD|id|lx|ly|rx|ry|lt|rt

    public static bool TryApply(ReadOnlySpan<byte> line, Input input, ProtocolExtensions agreed)
    {
        // One piece more than any line has, so that a line with too many fields shows.
        Span<Range> ranges = stackalloc Range[MaxFields + 1];
        var fields = new Fields(line, ranges[..Protocol.SplitFields(line, ranges)]);
        return ((agreed & ProtocolExtensions.Input) != 0 && TryApplyInput(fields, input)) ||
               ((agreed & ProtocolExtensions.Gamepad) != 0 && TryApplyGamepad(fields, input.Gamepads));
    }

    private static bool TryApplyInput(Fields line, Input input)
    {
        ReadOnlySpan<byte> tag = line.Tag;
        if (tag.SequenceEqual(Protocol.KeyDown) || tag.SequenceEqual(Protocol.KeyUp) || tag.SequenceEqual(Protocol.KeyRepeat))
        {
            if (line.Count != 2 || !line.TryInt(1, out int key))
            {
                return false;
            }
            if (tag.SequenceEqual(Protocol.KeyDown))
            {
                input.KeyWentDown(key);
            }
            else if (tag.SequenceEqual(Protocol.KeyUp))
            {
                input.KeyWentUp(key);
            }
            else
            {
                input.KeyRepeated(key);
            }
            return true;
        }
        if (tag.SequenceEqual(Protocol.ButtonDown) || tag.SequenceEqual(Protocol.ButtonUp))
        {
            // The pointer's place at the event is not kept: FRAME gives where it is now.
            if (line.Count != 4 || !line.TryInt(1, out int button) || !line.TryInt(2, out _) || !line.TryInt(3, out _))
            {
                return false;
            }
            if (tag.SequenceEqual(Protocol.ButtonDown))
            {
                input.ButtonWentDown(button);
            }
            else
            {
                input.ButtonWentUp(button);
            }
            return true;
        }
        if (tag.SequenceEqual(Protocol.Wheel))
        {
            if (line.Count != 3 || !line.TryFloat(1, out float dx) || !line.TryFloat(2, out float dy))
            {
                return false;
            }
            input.AddWheel(dx, dy);
            return true;
        }
        if (tag.SequenceEqual(Protocol.Text))
        {
            if (line.Count < 2)
            {
                return false;
            }
            input.AddText(line.RestFrom(1));
            return true;
        }
        if (tag.SequenceEqual(Protocol.Resize))
        {
            if (line.Count != 3 || !line.TryInt(1, out int width) || !line.TryInt(2, out int height))
            {
                return false;
            }
            input.SetWindowSize(width, height);
            return true;
        }
        return line.Count == 1 && TryApplyWord(tag, input);
    }

    private static bool TryApplyWord(ReadOnlySpan<byte> word, Input input)
    {
        if (word.SequenceEqual(Protocol.MouseEnter) || word.SequenceEqual(Protocol.MouseLeave))
        {
            input.SetMouseInWindow(word.SequenceEqual(Protocol.MouseEnter));
            return true;
        }
        if (word.SequenceEqual(Protocol.FocusGained) || word.SequenceEqual(Protocol.FocusLost))
        {
            input.SetFocus(word.SequenceEqual(Protocol.FocusGained));
            return true;
        }
        return false;
    }

    private static bool TryApplyGamepad(Fields line, GamepadList pads)
    {
        ReadOnlySpan<byte> tag = line.Tag;
        if (tag.SequenceEqual(Protocol.PadAdded))
        {
            return line.Count >= 3 && line.TryInt(1, out int id) &&
                   pads.Add(id, Encoding.UTF8.GetString(line.RestFrom(2)));
        }
        if (tag.SequenceEqual(Protocol.PadRemoved))
        {
            return line.Count == 2 && line.TryInt(1, out int id) && pads.Remove(id);
        }
        if (tag.SequenceEqual(Protocol.PadDown) || tag.SequenceEqual(Protocol.PadUp))
        {
            if (line.Count != 3 || !line.TryInt(1, out int id) || !line.TryInt(2, out int button) || pads.Find(id) is not Gamepad pad)
            {
                return false;
            }
            if (tag.SequenceEqual(Protocol.PadDown))
            {
                pad.ButtonWentDown(button);
            }
            else
            {
                pad.ButtonWentUp(button);
            }
            return true;
        }
        if (tag.SequenceEqual(Protocol.Pad))
        {
            if (line.Count != 8 || !line.TryInt(1, out int id) || pads.Find(id) is not Gamepad pad ||
                !line.TryFloat(2, out float lx) || !line.TryFloat(3, out float ly) ||
                !line.TryFloat(4, out float rx) || !line.TryFloat(5, out float ry) ||
                !line.TryFloat(6, out float lt) || !line.TryFloat(7, out float rt))
            {
                return false;
            }
            pad.SetAxes(new Vector2(lx, ly), new Vector2(rx, ry), lt, rt);
            return true;
        }
        return false;
    }

    // A line cut at its separators, with the readers of its numbers.
    private readonly ref struct Fields
    {
        private readonly ReadOnlySpan<byte> line;
        private readonly ReadOnlySpan<Range> ranges;

        public Fields(ReadOnlySpan<byte> line, ReadOnlySpan<Range> ranges)
        {
            this.line = line;
            this.ranges = ranges;
        }

        public ReadOnlySpan<byte> Tag => line[ranges[0]];

        public int Count => ranges.Length;

        // A rest-of-line field: from field index to the end, separators included.
        public ReadOnlySpan<byte> RestFrom(int index) => line[ranges[index].Start..];

        public bool TryInt(int index, out int value)
        {
            ReadOnlySpan<byte> text = line[ranges[index]];
            return Utf8Parser.TryParse(text, out value, out int used) && used == text.Length;
        }

        // A finite float field.
        public bool TryFloat(int index, out float value) =>
            float.TryParse(line[ranges[index]], NumberStyles.Float, CultureInfo.InvariantCulture, out value) && float.IsFinite(value);
    }
}

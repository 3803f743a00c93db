using System;
using System.Globalization;
using System.IO;
using System.Text;

namespace Marrowvane;

// Collects the lines of one answer in a UTF-8 buffer and writes them to the
// engine in chunks of whole lines as they fill (so the engine reads the first
// lines while later ones are still being made), the rest at Flush. Fields are separated by Protocol.Separator, lines end in LF. Numbers use
// the invariant culture: floats in their shortest round-trip form, ints in
// decimal. No string is made per line. No line goes out longer than the
// engine takes (Protocol.MaxLineBytes): a text field that would make it longer
// is cut at a whole character and ends in "...", and a line that is too long
// all the same is not sent (one warning, LOG|Warn, the first time).
internal sealed class LineWriter
{
    private const int InitialCapacity = 64 * 1024;
    // A pipe's usual capacity: a chunk this size goes to the engine at once.
    private const int ChunkSize = 64 * 1024;
    private const int NumberRoom = FloatFormatter.MaxLength; // more than any float or int takes

    private readonly Stream output;
    private byte[] buffer = new byte[InitialCapacity];
    private int length;
    private int lineStart; // where the line being written begins
    private bool warnedLongLine;
    private string? lastText;
    private byte[] lastTextBytes = new byte[256];
    private int lastTextLength;

    public LineWriter(Stream output)
    {
        this.output = output;
    }

    // What is buffered and not yet written; tests read it.
    public ReadOnlySpan<byte> Pending => buffer.AsSpan(0, length);

    // Where the next byte goes; Since(mark) is what was written after it, until
    // the line ends (a full chunk may go out with its last line).
    public int Mark => length;

    public ReadOnlySpan<byte> Since(int mark) => buffer.AsSpan(mark, length - mark);

    // Bytes exactly as given, e.g. fields kept from an earlier line.
    public void Raw(ReadOnlySpan<byte> bytes) => Append(bytes);

    public void Word(ReadOnlySpan<byte> word)
    {
        Append(word);
        EndLine();
    }

    // Starts a line with its tag, e.g. Protocol.Rect; fields follow, then EndLine.
    public void Begin(ReadOnlySpan<byte> tag) => Append(tag);

    public void Field(float value)
    {
        Reserve(NumberRoom + 1);
        buffer[length++] = Protocol.Separator;
        length += FloatFormatter.Write(value, buffer.AsSpan(length));
    }

    public void Field(int value)
    {
        Reserve(NumberRoom + 1);
        buffer[length++] = Protocol.Separator;
        if ((uint)value < 1000)
        {
            // Colours, layers, flags: up to three digits, written directly.
            if (value >= 100)
            {
                buffer[length++] = (byte)('0' + value / 100);
                value %= 100;
                buffer[length++] = (byte)('0' + value / 10);
            }
            else if (value >= 10)
            {
                buffer[length++] = (byte)('0' + value / 10);
            }
            buffer[length++] = (byte)('0' + value % 10);
            return;
        }
        value.TryFormat(buffer.AsSpan(length), out int written, default, CultureInfo.InvariantCulture);
        length += written;
    }

    public void Field(bool value) => FieldBytes(value ? Protocol.True : Protocol.False);

    public void FieldBytes(ReadOnlySpan<byte> text)
    {
        Reserve(text.Length + 1);
        buffer[length++] = Protocol.Separator;
        Append(text);
    }

    // A string as UTF-8, encoded once while the same string comes again (sprites
    // of one texture come in runs). The caller keeps line breaks and '|' out of it.
    public void Field(string text)
    {
        if (!ReferenceEquals(text, lastText))
        {
            int room = Encoding.UTF8.GetMaxByteCount(text.Length);
            if (lastTextBytes.Length < room)
            {
                lastTextBytes = new byte[Math.Max(room, 2 * lastTextBytes.Length)];
            }
            lastTextLength = Encoding.UTF8.GetBytes(text, lastTextBytes);
            lastText = text;
        }
        FieldBytes(lastTextBytes.AsSpan(0, lastTextLength));
    }

    // Text as UTF-8. The caller keeps line breaks out of it (and '|' where a field ends).
    // Where the line would grow past what the engine takes, the text is cut at a
    // whole character and ends in "..." (a console line is kept, if shortened).
    public void Field(ReadOnlySpan<char> text)
    {
        Reserve(Encoding.UTF8.GetMaxByteCount(text.Length) + 1);
        buffer[length++] = Protocol.Separator;
        int fieldStart = length;
        length += Encoding.UTF8.GetBytes(text, buffer.AsSpan(length));
        int end = lineStart + Protocol.MaxLineBytes - CutMark.Length;
        if (length - lineStart > Protocol.MaxLineBytes && end >= fieldStart)
        {
            while (end > fieldStart && (buffer[end] & 0xC0) == 0x80)
            {
                end--; // not inside a character's UTF-8
            }
            length = end;
            Append(CutMark);
        }
    }

    private static ReadOnlySpan<byte> CutMark => "..."u8;

    // A TEXT_DRAW line's text as UTF-8: a line break written as "\n", a backslash
    // as "\\", carriage returns dropped (docs/protocol.md).
    public void EscapedText(ReadOnlySpan<char> text)
    {
        Reserve(1);
        buffer[length++] = Protocol.Separator;
        while (!text.IsEmpty)
        {
            int special = text.IndexOfAny('\\', '\n', '\r');
            ReadOnlySpan<char> plain = special < 0 ? text : text[..special];
            Reserve(Encoding.UTF8.GetMaxByteCount(plain.Length) + 2);
            length += Encoding.UTF8.GetBytes(plain, buffer.AsSpan(length));
            if (special < 0)
            {
                break;
            }
            if (text[special] != '\r')
            {
                buffer[length++] = (byte)'\\';
                buffer[length++] = text[special] == '\n' ? (byte)'n' : (byte)'\\';
            }
            text = text[(special + 1)..];
        }
    }

    public void EndLine()
    {
        if (length - lineStart > Protocol.MaxLineBytes)
        {
            DropLongLine();
        }
        Reserve(1);
        buffer[length++] = (byte)'\n';
        lineStart = length;
        if (length >= ChunkSize)
        {
            output.Write(buffer, 0, length);
            length = 0;
            lineStart = 0;
        }
    }

    // The engine would drop the line: it is taken back, and the first time a
    // warning goes in its place.
    private void DropLongLine()
    {
        int lineLength = length - lineStart;
        length = lineStart;
        if (warnedLongLine)
        {
            return;
        }
        warnedLongLine = true;
        Append(Protocol.Log);
        FieldBytes(Protocol.LogWarn);
        Field($"A line of {lineLength} bytes for the engine was not sent: the engine takes lines of at most {Protocol.MaxLineBytes} bytes.".AsSpan());
    }

    // One write and one flush of everything still buffered.
    public void Flush()
    {
        if (length > 0)
        {
            output.Write(buffer, 0, length);
            length = 0;
            lineStart = 0;
        }
        output.Flush();
    }

    private void Append(ReadOnlySpan<byte> bytes)
    {
        Reserve(bytes.Length);
        bytes.CopyTo(buffer.AsSpan(length));
        length += bytes.Length;
    }

    private void Reserve(int count)
    {
        if (buffer.Length - length < count)
        {
            Array.Resize(ref buffer, Math.Max(buffer.Length * 2, length + count));
        }
    }
}

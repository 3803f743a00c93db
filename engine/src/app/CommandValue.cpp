/*
 * Reads a command value: a JSON array of strings, the program and then its arguments, decoded into
 * separate items. One reader walks the text once and stops at the first fault, with a message
 * naming the item number and what it found. On any fault the caller gets no items, only the
 * message.
 */
#include "app/CommandValue.h"

#include <cstdint>
#include <optional>

namespace Marrowvane
{

namespace
{

// JSON's white space.
constexpr bool IsJsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A reader of one value, position by position; every step looks at most one
// character ahead, so a pass is linear in the text.
class CommandReader
{
public:
    explicit CommandReader(std::string_view text) : text(text) {}

    bool Read(std::vector<std::string>& items, std::string& problem)
    {
        if (!At('['))
        {
            problem = "must be an array of strings (the program, then its arguments), not " + KindHere();
            return false;
        }
        ++position;
        SkipBlanks();
        // An empty array is refused here, so items.front() further down always has an element.
        if (At(']'))
        {
            problem = "must name a program: the array is empty";
            return false;
        }
        for (;;)
        {
            // Checked before each item is read, so exactly kMaxCommandItems items pass and the
            // next one is refused. Items are numbered from 1 in messages.
            if (items.size() == kMaxCommandItems)
            {
                problem = "holds more than " + std::to_string(kMaxCommandItems) + " items";
                return false;
            }
            const std::string number = std::to_string(items.size() + 1);
            if (!At('"'))
            {
                problem = "item " + number + " must be a string, not " + KindHere();
                return false;
            }
            std::string item;
            // ReadString returns null on success, otherwise a fixed description of the fault.
            if (const char* fault = ReadString(item))
            {
                problem = "item " + number + " is not a valid string: " + fault;
                return false;
            }
            items.push_back(std::move(item));
            SkipBlanks();
            if (At(']'))
            {
                break;
            }
            // For example, ["a" "b"] fails here, after item 1.
            if (!At(','))
            {
                problem = "is not a complete array: a comma or ] must follow item " + number;
                return false;
            }
            ++position;
            SkipBlanks();
        }
        // Only the program must be non-empty; later arguments may be empty strings.
        if (items.front().empty())
        {
            problem = "names an empty program";
            return false;
        }
        return true;
    }

private:
    // The bounds test comes first, so at the end of the text this is false instead of reading past
    // it.
    bool At(char c) const { return position < text.size() && text[position] == c; }

    void SkipBlanks()
    {
        while (position < text.size() && IsJsonBlank(text[position]))
        {
            ++position;
        }
    }

    // What the value at the current position is, for a message.
    std::string KindHere() const
    {
        if (position >= text.size())
        {
            return "the end of the file";
        }
        const std::string_view rest = text.substr(position);
        const char c = rest.front();
        if (c == '"')
        {
            return "a string";
        }
        // Only the first character is looked at, so "-x" is still called a number.
        if (c == '-' || (c >= '0' && c <= '9'))
        {
            return "a number";
        }
        if (c == '[')
        {
            return "an array";
        }
        if (c == '{')
        {
            return "an object";
        }
        if (c == ']')
        {
            return "the end of the array";
        }
        for (const std::string_view word : {"true", "false", "null"})
        {
            // A prefix is enough: "nullx" is reported as null.
            if (rest.starts_with(word))
            {
                return std::string(word);
            }
        }
        return "text that is not JSON";
    }

    // Four hexadecimal digits at the position, consumed; nothing otherwise.
    std::optional<std::uint32_t> ReadHex4()
    {
        // Callers only reach this after consuming a character, so position never exceeds the size
        // and the subtraction cannot wrap.
        if (text.size() - position < 4)
        {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = text[position + static_cast<std::size_t>(i)];
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
            {
                digit = static_cast<std::uint32_t>(c - '0');
            }
            else if (c >= 'a' && c <= 'f')
            {
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            }
            else if (c >= 'A' && c <= 'F')
            {
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            }
            else
            {
                return std::nullopt;
            }
            // For example, "00e9" gives 0xE9, which is 233.
            value = value * 16 + digit;
        }
        // Advanced only on success; a failed read leaves the position at the digits.
        position += 4;
        return value;
    }

    // Encodes a code point as UTF-8 by its range; for example, 0xE9 becomes 0xC3 0xA9. At most
    // 0x10FFFF arrives from a surrogate pair, so four bytes are enough.
    static void AppendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80)
        {
            out += static_cast<char>(code);
        }
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // The \u escape after its "\u": one character, or a fault.
    const char* ReadUnicodeEscape(std::string& out)
    {
        const std::optional<std::uint32_t> unit = ReadHex4();
        if (!unit)
        {
            return "\\u needs four hexadecimal digits";
        }
        std::uint32_t code = *unit;
        // A low surrogate cannot start a pair.
        if (code >= 0xDC00 && code <= 0xDFFF)
        {
            return "a lone \\u surrogate";
        }
        if (code >= 0xD800 && code <= 0xDBFF)
        {
            if (text.substr(position, 2) != "\\u")
            {
                return "a lone \\u surrogate";
            }
            position += 2;
            const std::optional<std::uint32_t> low = ReadHex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
            {
                return "a lone \\u surrogate";
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
        }
        if (code == 0)
        {
            return "a NUL character, which no argument can hold";
        }
        AppendUtf8(out, code);
        return nullptr;
    }

    // The string at the position (its opening quote): decoded into out and
    // consumed with its closing quote. A fault's description otherwise.
    const char* ReadString(std::string& out)
    {
        // Steps over the opening quote, which the caller has already seen with At('"').
        ++position;
        for (;;)
        {
            if (position >= text.size())
            {
                return "it has no closing quote";
            }
            const char c = text[position++];
            if (c == '"')
            {
                return nullptr;
            }
            // Raw bytes below 0x20 are refused, as JSON requires. Bytes of 0x80 and above are
            // copied as they are.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                return "a control character must be written as an escape";
            }
            if (c != '\\')
            {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the string unclosed.
            if (position >= text.size())
            {
                return "it has no closing quote";
            }
            const char escape = text[position++];
            switch (escape)
            {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                if (const char* fault = ReadUnicodeEscape(out))
                {
                    return fault;
                }
                break;
            default: return "an unknown escape (a backslash is written \\\\)";
            }
        }
    }

    std::string_view text;
    std::size_t position = 0;
};

} // namespace

bool ReadCommandValue(std::string_view text, std::vector<std::string>& items, std::string& problem)
{
    // Both outputs are cleared first, so nothing left from an earlier call mixes with this read.
    items.clear();
    problem.clear();
    if (CommandReader(text).Read(items, problem))
    {
        return true;
    }
    // Items read before the fault are dropped, so a failure always leaves an empty list.
    items.clear();
    return false;
}

} // namespace Marrowvane

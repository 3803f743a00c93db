// Fuzzes the reader of project.json's "scriptHost" (ReadCommandValue) with
// arbitrary bytes: it must end, and give either a command (at least one item,
// the first not empty, none holding a NUL) or a one-line problem. The same
// bytes are then taken as the items of a command, written as a JSON array the
// way an editor would escape them, and must read back unchanged.
#include "app/CommandValue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace Marrowvane;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

std::string Escaped(std::string_view item)
{
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : item)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (byte < 0x20)
        {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
        else
        {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> items;
    std::string problem;
    if (ReadCommandValue(text, items, problem))
    {
        Require(!items.empty() && !items.front().empty() && items.size() <= kMaxCommandItems, "bad command");
        for (const std::string& item : items)
        {
            Require(item.find('\0') == std::string::npos, "a NUL in an item");
        }
        Require(problem.empty(), "a problem with a command");
    }
    else
    {
        Require(items.empty() && !problem.empty() && problem.find('\n') == std::string::npos, "bad problem");
    }

    // Round trip: the bytes cut at each NUL into items (at least the first
    // not empty), escaped, read back.
    std::vector<std::string> written;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string_view::npos; start = end + 1)
    {
        written.emplace_back(text.substr(start, end - start));
    }
    written.emplace_back(text.substr(start));
    if (written.front().empty() || written.size() > kMaxCommandItems)
    {
        return 0;
    }
    std::string json = "[";
    for (const std::string& item : written)
    {
        json += (json.size() > 1 ? ", " : "") + Escaped(item);
    }
    json += "]";
    Require(ReadCommandValue(json, items, problem) && items == written,
            "an escaped command reads back otherwise");
    return 0;
}

/*
 * Reads whole files with type and size checks, resolves paths against a base folder, and converts
 * path text to and from UTF-8. The two converters in the unnamed namespace run only where
 * kPathTextIsUtf8 is false; where paths hold char text, PathToUtf8 and PathFromUtf8 copy the bytes
 * unchanged. ReadTextFile checks the entry's type and size before it opens the file, then checks
 * the size again while reading, since the file may have grown in between.
 */
#include "core/FileSystem.h"

#include <array>
#include <fstream>
#include <ios>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace Marrowvane
{
namespace
{

// The code point that both converters write in place of text they cannot carry over.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// UTF-8 to UTF-16, each malformed sequence (a stray or missing continuation
// byte, an overlong form, a surrogate, past U+10FFFF) replaced by U+FFFD.
// Used where paths are UTF-16 (wchar_t is 16 bits there).
[[maybe_unused]] std::wstring Utf16FromUtf8(std::string_view text)
{
    std::wstring out;
    // One unit per input byte is enough, because no UTF-8 sequence yields more UTF-16 units than
    // it has bytes (a 4-byte sequence gives 2).
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80)
        {
            out.push_back(static_cast<wchar_t>(lead));
            ++at;
            continue;
        }
        // The lead byte's high bits give the sequence length and its low bits the first payload
        // bits; smallest is the least code point that needs that length, so an overlong form such
        // as C0 80, which decodes to 0, is refused below.
        std::size_t length = 0;
        char32_t code = 0;
        char32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0)
        {
            length = 2, code = lead & 0x1Fu, smallest = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3, code = lead & 0x0Fu, smallest = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4, code = lead & 0x07u, smallest = 0x10000;
        }
        else
        {
            // A continuation byte with no lead, or a byte of 0xF8 and above, becomes one U+FFFD
            // and consumes only itself.
            out.push_back(static_cast<wchar_t>(kReplacementCharacter));
            ++at;
            continue;
        }
        std::size_t taken = 1;
        // Stops at the first byte that is not a continuation, so a truncated sequence consumes
        // only its valid prefix and the next byte starts a new sequence.
        while (taken < length && at + taken < text.size() &&
               (static_cast<unsigned char>(text[at + taken]) & 0xC0) == 0x80)
        {
            code = code << 6 | (static_cast<unsigned char>(text[at + taken]) & 0x3Fu);
            ++taken;
        }
        at += taken;
        // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 decodes to 0x110000, which is
        // past the range; each of them yields a single U+FFFD.
        if (taken < length || code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        {
            out.push_back(static_cast<wchar_t>(kReplacementCharacter));
        }
        else if (code >= 0x10000)
        {
            // U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D, and its low
            // ten bits, 0x200, give 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        }
        else
        {
            out.push_back(static_cast<wchar_t>(code));
        }
    }
    return out;
}

// Writes the shortest UTF-8 form; U+00E9 takes the two-byte branch as C3 A9. The only caller
// passes values of at most 0x10FFFF, which the four-byte branch covers.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
    {
        out.push_back(static_cast<char>(code));
    }
    else if (code < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else if (code < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | code >> 18));
        out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// UTF-16 to UTF-8, an unpaired surrogate replaced by U+FFFD.
[[maybe_unused]] std::string Utf8FromUtf16(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // The mask keeps exactly one UTF-16 unit, even where wchar_t is wider or signed.
        const auto unit = static_cast<char32_t>(text[at]) & 0xFFFF;
        // A high surrogate pairs only with a low surrogate right after it; at the end of the text,
        // or before any other unit, it falls through to the replacement below.
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size())
        {
            const auto next = static_cast<char32_t>(text[at + 1]) & 0xFFFF;
            if (next >= 0xDC00 && next <= 0xDFFF)
            {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written as
                // four bytes.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++at;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacementCharacter : unit);
    }
    return out;
}

} // namespace

std::string ReadTextFile(const std::filesystem::path& path)
{
    // The lambdas build the message only when an error is about to be thrown.
    const auto cannotOpen = [&]() { return std::runtime_error("Could not open file: " + PathToUtf8(path)); };
    const auto tooLarge = [&]()
    {
        return std::runtime_error("File is too large (over " + std::to_string(kMaxTextFileBytes) +
                                  " bytes): " + PathToUtf8(path));
    };

    // An ifstream opens a directory without complaint and then fails to read;
    // opening a pipe blocks until a writer comes, and a device may never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // When status itself fails, error is set and both this check and the size check are skipped,
    // so opening the stream below decides.
    if (!error && status.type() != std::filesystem::file_type::regular)
    {
        throw cannotOpen();
    }
    std::string content;
    // A size that cannot be read counts as 0, and the limit check in the chunk loop then guards
    // the total.
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
    if (!error && size > kMaxTextFileBytes)
    {
        throw tooLarge();
    }

    // Binary mode keeps bytes as stored, with no line-ending translation.
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        throw cannotOpen();
    }
    if (!error)
    {
        // Reserves only when the size is known; a file that grew since then still extends the
        // string.
        content.reserve(static_cast<std::size_t>(size));
    }
    // The file buffer reports a failed read as std::ios_base::failure; a plain
    // stream copy would swallow it and return a short text.
    std::array<char, 64 * 1024> chunk;
    try
    {
        for (;;)
        {
            // Only a count of zero or less ends the loop; a short chunk is appended and reading
            // goes on.
            const std::streamsize count = file.rdbuf()->sgetn(chunk.data(), chunk.size());
            if (count <= 0)
            {
                break;
            }
            // The check runs before appending, so content never exceeds kMaxTextFileBytes, even
            // for a file that grew after file_size was read.
            if (content.size() + static_cast<std::size_t>(count) > kMaxTextFileBytes)
            {
                throw tooLarge();
            }
            content.append(chunk.data(), static_cast<std::size_t>(count));
        }
    }
    catch (const std::ios_base::failure&)
    {
        // A read failure gets the same message as a failed open.
        throw cannotOpen();
    }
    return content;
}

std::filesystem::path ResolvePath(const std::filesystem::path& base, const std::filesystem::path& path)
{
    if (path.is_absolute())
    {
        // weakly_canonical resolves dot segments and links in the part of the path that exists and
        // keeps the rest as written, so a file not yet made still resolves.
        return std::filesystem::weakly_canonical(path);
    }
    return std::filesystem::weakly_canonical(base / path);
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    if constexpr (kPathTextIsUtf8)
    {
        // The path's char bytes are copied as they are, with no check that they are valid UTF-8.
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }
    else
    {
        return Utf8FromUtf16(path.wstring());
    }
}

std::filesystem::path PathFromUtf8(std::string_view text)
{
    if constexpr (kPathTextIsUtf8)
    {
        // The char view is taken in the native format, so the bytes pass through unchanged.
        return std::filesystem::path(text);
    }
    else
    {
        return std::filesystem::path(Utf16FromUtf8(text));
    }
}

bool PathExists(const std::filesystem::path& path)
{
    // The throwing overload is used, so errors other than absence propagate.
    return std::filesystem::exists(path);
}

std::string WhyNotARegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    // status follows links; the error_code overload never throws and reports a failure as
    // file_type::none, which the switch reports the same way as a missing file.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    switch (status.type())
    {
    case std::filesystem::file_type::regular: return {};
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none: return "the file was not found";
    case std::filesystem::file_type::directory: return "it is a folder, not a regular file";
    case std::filesystem::file_type::fifo: return "it is a FIFO, not a regular file";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "it is a device, not a regular file";
    case std::filesystem::file_type::socket: return "it is a socket, not a regular file";
    default: return "it is not a regular file";
    }
}

} // namespace Marrowvane

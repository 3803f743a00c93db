#pragma once

// WAV files built byte by byte for tests: a RIFF WAVE wrapper around chunks,
// so that a test can leave one out, reorder them or break a size.

#include <cstdint>
#include <string>
#include <vector>

namespace Marrowvane::Testing
{

inline std::string Le(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
    {
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return text;
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    std::string chunk = id + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2 != 0)
    {
        chunk += '\0';
    }
    return chunk;
}

// A "fmt " chunk's body; blockAlign 0 means the right one.
inline std::string FormatBody(std::uint16_t tag, int channels, int rate, int bits, int blockAlign = 0)
{
    const int align = blockAlign != 0 ? blockAlign : channels * bits / 8;
    return Le(tag, 2) + Le(static_cast<std::uint32_t>(channels), 2) +
           Le(static_cast<std::uint32_t>(rate), 4) + Le(static_cast<std::uint32_t>(rate * align), 4) +
           Le(static_cast<std::uint32_t>(align), 2) + Le(static_cast<std::uint32_t>(bits), 2);
}

inline std::string Riff(const std::string& chunks)
{
    return "RIFF" + Le(static_cast<std::uint32_t>(chunks.size() + 4), 4) + "WAVE" + chunks;
}

// A whole 16-bit PCM file of the samples (interleaved when stereo).
inline std::string Pcm16Wav(int channels, int rate, const std::vector<std::int16_t>& samples)
{
    std::string data;
    for (const std::int16_t sample : samples)
    {
        data += Le(static_cast<std::uint16_t>(sample), 2);
    }
    return Riff(Chunk("fmt ", FormatBody(1, channels, rate, 16)) + Chunk("data", data));
}

} // namespace Marrowvane::Testing

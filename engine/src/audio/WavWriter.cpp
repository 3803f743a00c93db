/*
 * Writes the mix as a 16-bit PCM WAV through a PartialFile. Open writes a 44-byte header whose
 * sizes are zero. Write appends samples little-endian through a 4096-byte block and adds to
 * dataBytes. Finish seeks back, rewrites the header with the real sizes and commits; without
 * Finish the header sizes stay zero.
 */
#include "audio/WavWriter.h"

#include "audio/AudioFormat.h"

#include <array>
#include <cstring>

namespace Marrowvane
{

namespace
{

constexpr std::size_t kHeaderBytes = 44;

// Least significant byte first: PutLe(at, 0x1234, 2) stores 34 12.
void PutLe(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::array<std::uint8_t, kHeaderBytes> Header(std::uint32_t dataBytes)
{
    constexpr std::uint32_t kBlockAlign = kMixChannels * 2;
    std::array<std::uint8_t, kHeaderBytes> header{};
    std::memcpy(header.data(), "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: 36 more header bytes plus the data.
    PutLe(header.data() + 4, dataBytes + 36, 4);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    PutLe(header.data() + 16, 16, 4);
    PutLe(header.data() + 20, 1, 2); // PCM
    PutLe(header.data() + 22, kMixChannels, 2);
    PutLe(header.data() + 24, kMixRate, 4);
    // Bytes per second: the rate times the bytes per frame.
    PutLe(header.data() + 28, kMixRate * kBlockAlign, 4);
    PutLe(header.data() + 32, kBlockAlign, 2);
    PutLe(header.data() + 34, 16, 2);
    std::memcpy(header.data() + 36, "data", 4);
    PutLe(header.data() + 40, dataBytes, 4);
    return header;
}

} // namespace

bool WavWriter::Open(const std::filesystem::path& path)
{
    // Reset first so a reused writer starts counting from zero.
    dataBytes = 0;
    if (!file.Open(path))
    {
        return false;
    }
    const auto header = Header(0);
    file.Write(std::as_bytes(std::span(header)));
    return true;
}

void WavWriter::Write(std::span<const std::int16_t> samples)
{
    // A batch that would pass kMaxDataBytes is dropped whole, not cut. dataBytes never exceeds
    // kMaxDataBytes, so the subtraction cannot wrap.
    if (!file.IsOpen() || samples.size_bytes() > kMaxDataBytes - dataBytes)
    {
        return;
    }
    // Little-endian whatever the machine, a block at a time.
    std::array<std::uint8_t, 4096> bytes{};
    std::size_t held = 0;
    for (const std::int16_t sample : samples)
    {
        PutLe(bytes.data() + held, static_cast<std::uint16_t>(sample), 2);
        held += 2;
        if (held == bytes.size())
        {
            file.Write(std::as_bytes(std::span(bytes)));
            held = 0;
        }
    }
    // Flushes the rest; this is empty when the samples filled whole blocks.
    file.Write(std::as_bytes(std::span(bytes).first(held)));
    // The check above keeps this within 32 bits.
    dataBytes += static_cast<std::uint32_t>(samples.size_bytes());
}

bool WavWriter::Finish()
{
    if (!file.IsOpen())
    {
        return false;
    }
    const auto header = Header(dataBytes);
    // The real header overwrites the zero-size one. If the seek fails, the file is abandoned and
    // the one at PATH stays as it was.
    if (std::fseek(file.Stream(), 0, SEEK_SET) != 0)
    {
        file.Abandon();
        return false;
    }
    file.Write(std::as_bytes(std::span(header)));
    return file.Commit();
}

} // namespace Marrowvane

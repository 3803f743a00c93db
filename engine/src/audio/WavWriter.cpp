#include "audio/WavWriter.h"

#include "audio/AudioFormat.h"

#include <array>
#include <cstring>

namespace Marrowvane
{

namespace
{

constexpr std::size_t kHeaderBytes = 44;

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::array<std::uint8_t, kHeaderBytes> Header(std::uint32_t dataBytes)
{
    constexpr std::uint32_t blockAlign = kMixChannels * 2;
    std::array<std::uint8_t, kHeaderBytes> header{};
    std::memcpy(header.data(), "RIFF", 4);
    PutLe(header.data() + 4, dataBytes + 36, 4);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    PutLe(header.data() + 16, 16, 4);
    PutLe(header.data() + 20, 1, 2); // PCM
    PutLe(header.data() + 22, kMixChannels, 2);
    PutLe(header.data() + 24, kMixRate, 4);
    PutLe(header.data() + 28, kMixRate * blockAlign, 4);
    PutLe(header.data() + 32, blockAlign, 2);
    PutLe(header.data() + 34, 16, 2);
    std::memcpy(header.data() + 36, "data", 4);
    PutLe(header.data() + 40, dataBytes, 4);
    return header;
}

} // namespace

bool WavWriter::Open(const std::filesystem::path& path)
{
#ifdef _WIN32
    file.reset(_wfopen(path.c_str(), L"wb"));
#else
    file.reset(std::fopen(path.c_str(), "wb"));
#endif
    dataBytes = 0;
    failed = false;
    if (!file)
    {
        return false;
    }
    const auto header = Header(0);
    failed = std::fwrite(header.data(), 1, header.size(), file.get()) != header.size();
    return true;
}

void WavWriter::Write(std::span<const std::int16_t> samples)
{
    if (!file || samples.size_bytes() > kMaxDataBytes - dataBytes)
    {
        return;
    }
    std::array<std::uint8_t, 2> bytes{};
    for (const std::int16_t sample : samples)
    {
        PutLe(bytes.data(), static_cast<std::uint16_t>(sample), 2);
        failed |= std::fwrite(bytes.data(), 1, 2, file.get()) != 2;
    }
    dataBytes += static_cast<std::uint32_t>(samples.size_bytes());
}

bool WavWriter::Finish()
{
    if (!file)
    {
        return false;
    }
    const auto header = Header(dataBytes);
    failed |= std::fseek(file.get(), 0, SEEK_SET) != 0 ||
              std::fwrite(header.data(), 1, header.size(), file.get()) != header.size();
    failed |= std::fclose(file.release()) != 0;
    return !failed;
}

} // namespace Marrowvane

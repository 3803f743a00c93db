#pragma once

#include "audio/SoundStream.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace Marrowvane
{

// Writes the mix to a WAV file (16-bit PCM, stereo, kMixRate): the header
// first with sizes of zero, the samples as they come, the sizes at Finish.
class WavWriter
{
public:
    // Data beyond this many bytes is not written (a WAV size field is 32-bit).
    static constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - 64u;

    WavWriter() = default;
    // A recording still open (a run that ended early) gets its sizes, so
    // that what was written plays.
    ~WavWriter()
    {
        if (file)
        {
            Finish();
        }
    }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False when the file cannot be created.
    bool Open(const std::filesystem::path& path);
    void Write(std::span<const std::int16_t> samples);
    // Writes the sizes and closes the file; false when any write failed.
    bool Finish();

    bool IsOpen() const { return file != nullptr; }

private:
    FilePointer file;
    std::uint32_t dataBytes = 0;
    bool failed = false;
};

} // namespace Marrowvane

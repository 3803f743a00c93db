#pragma once

#include "core/PartialFile.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace Marrowvane
{

// Writes the mix to a WAV file (16-bit PCM, stereo, kMixRate): the header
// first with sizes of zero, the samples as they come, the sizes at Finish.
// The file is PATH.partial until Finish moves it over PATH (PartialFile):
// a recording whose writes failed, or that never finished, leaves the file
// that was at PATH as it was.
class WavWriter
{
public:
    // Data beyond this many bytes is not written (a WAV size field is 32-bit).
    static constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - 64u;

    // False when the file cannot be created.
    bool Open(const std::filesystem::path& path);
    void Write(std::span<const std::int16_t> samples);
    // Writes the sizes and moves the file into place; false when any write
    // or the move failed.
    bool Finish();

    bool IsOpen() const { return file.IsOpen(); }

private:
    PartialFile file;
    std::uint32_t dataBytes = 0;
};

} // namespace Marrowvane

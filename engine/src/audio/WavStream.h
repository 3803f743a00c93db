#pragma once

#include "audio/SoundStream.h"

#include <cstdint>
#include <vector>

namespace Marrowvane
{

// A RIFF WAVE file: integer PCM of 8, 16 or 24 bits, or 32-bit float, plain
// or in a WAVE_FORMAT_EXTENSIBLE header; 1 to kMaxSoundChannels channels.
// The chunks are walked strictly: "fmt " before "data", sizes that fit the
// file, at most kMaxChunks chunks before "data", a format chunk of at most
// kMaxFormatBytes. A data chunk that runs past the end of the file is
// refused as truncated; a partial last frame is left out.
class WavStream final : public SoundStream
{
public:
    static constexpr int kMaxChunks = 64;
    static constexpr std::uint32_t kMaxFormatBytes = 64;

    static SoundStreamResult Open(FilePointer file);

    std::size_t Read(float* stereo, std::size_t frameCount) override;
    bool Rewind() override;

private:
    enum class Encoding : std::uint8_t
    {
        Pcm,
        Float,
    };

    // The header's facts, checked by Open.
    std::string ReadHeader();
    std::string CheckFormat(const std::vector<std::uint8_t>& chunk);

    FilePointer file;
    Encoding encoding = Encoding::Pcm;
    int channels = 0;
    int bytesPerSample = 0;
    long dataStart = 0;
    std::uint64_t totalFrames = 0;
    std::uint64_t framesRead = 0;
    std::vector<std::uint8_t> bytes;
};

} // namespace Marrowvane

#pragma once

#include "audio/SoundStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Marrowvane
{

// A sound effect decoded whole: interleaved stereo floats at its own rate.
struct SoundBuffer
{
    // The longest effect: longer sounds are music and are streamed.
    static constexpr int kMaxSeconds = 60;

    std::vector<float> samples;
    int sampleRate = 0;

    std::size_t Frames() const { return samples.size() / 2; }
    std::size_t Bytes() const { return samples.size() * sizeof(float); }
};

struct SoundBufferResult
{
    std::shared_ptr<const SoundBuffer> sound;
    std::string error;
};

// Decodes the whole stream; refused when it breaks off, fails to decode or
// runs past SoundBuffer::kMaxSeconds.
SoundBufferResult DecodeSoundBuffer(SoundStream& stream);

} // namespace Marrowvane

// Every sound decoder on arbitrary bytes: the sniffing of the first bytes,
// WavStream's chunk walk and sample conversion, libvorbisfile through
// VorbisStream, libmpg123 through Mp3Stream (seeds with and without an ID3v2
// tag), the whole decode with its length limit, and a rewind and a
// short stretch of streamed, resampled music. The bytes are given to the
// decoders as a FILE, as a sound file on disk is.
#include "audio/AudioFormat.h"
#include "audio/MusicStream.h"
#include "audio/SoundBuffer.h"
#include "audio/SoundStream.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

Marrowvane::SoundStreamResult Open(const std::uint8_t* data, std::size_t size)
{
    // fmemopen refuses an empty buffer; an empty file is opened as one byte
    // read to its end.
    static const std::uint8_t empty = 0;
    std::FILE* file = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb")
                               : fmemopen(const_cast<std::uint8_t*>(&empty), 1, "rb");
    if (file == nullptr)
    {
        return {};
    }
    if (size == 0)
    {
        std::fgetc(file);
    }
    return Marrowvane::OpenSoundStream(Marrowvane::FilePointer(file));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Music cut short warns on standard output, once an input: those lines
    // go nowhere. libFuzzer reports on standard error, which stays.
    stdout = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Marrowvane;
    SoundStreamResult opened = Open(data, size);
    if (!opened.stream)
    {
        return 0;
    }
    SoundStream& stream = *opened.stream;
    if (stream.SampleRate() < kMinSoundRate || stream.SampleRate() > kMaxSoundRate)
    {
        __builtin_trap();
    }
    const SoundBufferResult decoded = DecodeSoundBuffer(stream);
    if (decoded.sound)
    {
        for (const float sample : decoded.sound->samples)
        {
            if (!(std::fabs(sample) <= 1.0f))
            {
                __builtin_trap();
            }
        }
    }
    if (stream.Rewind())
    {
        MusicStream music(std::move(opened.stream), "fuzz", (size & 1) != 0, 0.01f);
        std::vector<float> mix(2 * 1024, 0.0f);
        for (int block = 0; block < 4 && music.MixInto(mix.data(), 1024, 1.0f); ++block)
        {
        }
    }
    return 0;
}

/*
 * Decodes a whole SoundStream into a shared SoundBuffer, growing the sample vector by
 * kDecodeFrames frames before each read and trimming it to what the read returned. The loop stops
 * at the stream's end. The sound is refused when the stream reports failure or when the frames
 * held pass kMaxSeconds at the stream's rate.
 */
#include "audio/SoundBuffer.h"

namespace Marrowvane
{

namespace
{

constexpr std::size_t kDecodeFrames = 4096;

} // namespace

SoundBufferResult DecodeSoundBuffer(SoundStream& stream)
{
    auto sound = std::make_shared<SoundBuffer>();
    sound->sampleRate = stream.SampleRate();
    // At 44100 Hz this is 60 * 44100 = 2,646,000 frames.
    const std::size_t maxFrames = static_cast<std::size_t>(SoundBuffer::kMaxSeconds) * sound->sampleRate;
    for (;;)
    {
        const std::size_t held = sound->Frames();
        // Checked before each read and only with ">", so a sound may hold up to one block past
        // maxFrames before it is refused.
        if (held > maxFrames)
        {
            return {nullptr, "longer than " + std::to_string(SoundBuffer::kMaxSeconds) +
                                 " s (play it as music instead)"};
        }
        // Two floats per frame, so there is room for a full block after the held frames.
        sound->samples.resize((held + kDecodeFrames) * 2);
        const std::size_t got = stream.Read(sound->samples.data() + held * 2, kDecodeFrames);
        // Trims to the frames actually read, so a short read leaves no zero frames behind.
        sound->samples.resize((held + got) * 2);
        if (stream.Failed())
        {
            return {nullptr, "the sound data is truncated or cannot be decoded"};
        }
        if (got == 0)
        {
            break;
        }
    }
    sound->samples.shrink_to_fit();
    return {std::move(sound), {}};
}

} // namespace Marrowvane

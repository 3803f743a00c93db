/*
 * Streams music into the mix: MixFrames walks a fractional position through a block of decoded
 * frames, interpolating each output frame and refilling the block from the SoundStream when the
 * next frame is not held, while a linear fade moves once per frame. Refill ends the music on a
 * failed stream or at the end of one that does not loop; FadeOut ends it once the fade lands on
 * zero.
 */
#include "audio/MusicStream.h"

#include "audio/AudioFormat.h"
#include "core/Log.h"

#include <algorithm>

namespace Marrowvane
{

namespace
{

// Frames a fade of seconds takes; at least one.
std::int64_t FadeFrames(float seconds)
{
    const double frames = static_cast<double>(seconds) * kMixRate;
    // Under one frame, including zero, negative and NaN seconds, gives 1; the 1e12 cap keeps the
    // cast in range. At a 48 kHz mix, 0.5 s gives 24000 frames.
    return frames >= 1.0 ? static_cast<std::int64_t>(std::min(frames, 1e12)) : 1;
}

} // namespace

MusicStream::MusicStream(std::unique_ptr<SoundStream> source, std::string musicName, bool looped,
                         float fadeInSeconds)
    : stream(std::move(source)), name(std::move(musicName)), loop(looped),
      step(static_cast<double>(stream->SampleRate()) / kMixRate), block(kBlockFrames * 2)
{
    // Without a fade in, fade keeps its default 1 and the music starts at full level.
    if (fadeInSeconds > 0.0f)
    {
        fade = 0.0f;
        fadeFramesLeft = FadeFrames(fadeInSeconds);
        fadeStep = 1.0f / static_cast<float>(fadeFramesLeft);
    }
}

void MusicStream::FadeOut(float seconds)
{
    fadingOut = true;
    fadeFramesLeft = std::max<std::int64_t>(seconds > 0.0f ? FadeFrames(seconds) : 0, kRampFrames);
    // The fade runs from the current level, so a fade out during a fade in starts where the fade
    // in got to.
    fadeStep = -fade / static_cast<float>(fadeFramesLeft);
}

bool MusicStream::Refill()
{
    // The last frame held stays, so that interpolation runs across the seam.
    std::size_t keep = 0;
    if (held > 0)
    {
        keep = 1;
        block[0] = block[2 * (held - 1)];
        block[1] = block[2 * (held - 1) + 1];
        // Position moves back with the block: at held 4096 and position 4095.3, frame 4095 becomes
        // frame 0 and position becomes 0.3.
        position -= static_cast<double>(held - 1);
    }
    held = keep;
    std::size_t got = stream->Read(block.data() + 2 * held, kBlockFrames - held);
    // At the end of a looping stream, one rewind and read continue from the start, and the kept
    // frame interpolates across the loop seam.
    if (got == 0 && loop && !stream->Failed() && stream->Rewind())
    {
        got = stream->Read(block.data() + 2 * held, kBlockFrames - held);
    }
    if (stream->Failed())
    {
        LogWarn("Music stopped: the sound data is truncated or cannot be decoded: " + name);
        return false;
    }
    held += got;
    // Zero frames read means a stream that does not loop is done, or a rewind failed.
    return got > 0;
}

bool MusicStream::MixInto(float* mix, std::size_t frameCount, const float* gains)
{
    return MixFrames(mix, frameCount, [gains](std::size_t i) { return gains[i]; });
}

bool MusicStream::MixInto(float* mix, std::size_t frameCount, float gain)
{
    return MixFrames(mix, frameCount, [gain](std::size_t) { return gain; });
}

template <typename GainAt>
bool MusicStream::MixFrames(float* mix, std::size_t frameCount, GainAt gainAt)
{
    for (std::size_t i = 0; i < frameCount; ++i)
    {
        if (fadingOut && fade == 0.0f)
        {
            return false;
        }
        // Both index and index + 1 must be held; this refills until they are or the stream ends.
        while (position + 1.0 >= static_cast<double>(held))
        {
            if (!Refill())
            {
                return false;
            }
        }
        const std::size_t index = static_cast<std::size_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(index));
        const float* a = block.data() + 2 * index;
        const float level = gainAt(i) * fade;
        mix[2 * i] += level * (a[0] + t * (a[2] - a[0]));
        mix[2 * i + 1] += level * (a[1] + t * (a[3] - a[1]));
        position += step;
        if (fadeFramesLeft > 0)
        {
            // The last step lands exactly on the fade's end, whatever the
            // rounding on the way.
            --fadeFramesLeft;
            fade = fadeFramesLeft == 0 ? (fadingOut ? 0.0f : 1.0f) : fade + fadeStep;
        }
    }
    // Music whose fade out lands on zero at the buffer's last frame ends now, not a Mix later.
    return !(fadingOut && fade == 0.0f);
}

} // namespace Marrowvane

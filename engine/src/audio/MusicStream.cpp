#include "audio/MusicStream.h"

#include "audio/AudioFormat.h"
#include "core/Log.h"

#include <algorithm>

namespace Marrowvane
{

namespace
{

// Frames a fade of seconds takes; at least one.
float FadeFrames(float seconds)
{
    return std::max(1.0f, seconds * static_cast<float>(kMixRate));
}

} // namespace

MusicStream::MusicStream(std::unique_ptr<SoundStream> source, std::string musicName, bool looped,
                         float fadeInSeconds)
    : stream(std::move(source)), name(std::move(musicName)), loop(looped),
      step(static_cast<double>(stream->SampleRate()) / kMixRate), block(kBlockFrames * 2)
{
    if (fadeInSeconds > 0.0f)
    {
        fade = 0.0f;
        fadeStep = 1.0f / FadeFrames(fadeInSeconds);
    }
}

void MusicStream::FadeOut(float seconds)
{
    fadingOut = true;
    fadeStep = -fade / FadeFrames(seconds);
    if (!(seconds > 0.0f))
    {
        fade = 0.0f;
    }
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
        position -= static_cast<double>(held - 1);
    }
    held = keep;
    std::size_t got = stream->Read(block.data() + 2 * held, kBlockFrames - held);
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
    return got > 0;
}

bool MusicStream::MixInto(float* mix, std::size_t frameCount, float gain)
{
    for (std::size_t i = 0; i < frameCount; ++i)
    {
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
        const float level = gain * fade;
        mix[2 * i] += level * (a[0] + t * (a[2] - a[0]));
        mix[2 * i + 1] += level * (a[1] + t * (a[3] - a[1]));
        position += step;
        if (fadeStep != 0.0f)
        {
            fade = std::clamp(fade + fadeStep, 0.0f, 1.0f);
            if (fade == 0.0f && fadingOut)
            {
                return false;
            }
            if (fade == 1.0f && !fadingOut)
            {
                fadeStep = 0.0f;
            }
        }
    }
    return !(fadingOut && fade == 0.0f);
}

} // namespace Marrowvane

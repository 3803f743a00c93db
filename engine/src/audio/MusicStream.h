#pragma once

#include "audio/SoundStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Marrowvane
{

// The music: a SoundStream decoded kBlockFrames at a time (never whole),
// resampled to the mix rate, looped or not, with a linear fade in and out.
class MusicStream
{
public:
    static constexpr std::size_t kBlockFrames = 4096;

    MusicStream(std::unique_ptr<SoundStream> stream, std::string name, bool loop, float fadeInSeconds);

    // Adds frameCount frames into the stereo mix, each times its gain (one a
    // frame). False once the music has ended (played out, faded out or
    // broken off); a stream that broke off is warned about once, by name.
    bool MixInto(float* mix, std::size_t frameCount, const float* gains);
    // The same with one gain for every frame.
    bool MixInto(float* mix, std::size_t frameCount, float gain);
    // Fades to silence over seconds, then ends; never faster than the ramp
    // (kRampFrames), so 0 ends within 5 ms without a click.
    void FadeOut(float seconds);

private:
    bool Refill();
    // MixInto with the gain of frame i from gainAt(i).
    template <typename GainAt>
    bool MixFrames(float* mix, std::size_t frameCount, GainAt gainAt);

    std::unique_ptr<SoundStream> stream;
    std::string name;
    bool loop;
    double step; // source frames per output frame
    // Source frames held; position is in them.
    std::vector<float> block;
    std::size_t held = 0;
    double position = 0.0;
    float fade = 1.0f;
    float fadeStep = 0.0f; // per output frame
    std::int64_t fadeFramesLeft = 0;
    bool fadingOut = false;
};

} // namespace Marrowvane

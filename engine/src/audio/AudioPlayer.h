#pragma once

#include "audio/AudioCommand.h"
#include "audio/Mixer.h"
#include "audio/SoundCache.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Marrowvane
{

// The engine's sound for one run: applies the game's commands to the mixer
// (effects through the cache, music opened and streamed) and mixes exactly a
// frame's time step worth of samples per frame, carrying the fraction of a
// sample to the next, so that a run with a fixed time step mixes the same
// samples every time.
class AudioPlayer
{
public:
    // A frame mixes at most this long; a longer time step mixes this much.
    static constexpr double kMaxFrameSeconds = 1.0;

    void Apply(const AudioCommand& command);
    // The next dt seconds of the mix as interleaved stereo 16-bit samples;
    // valid until the next call.
    std::span<const std::int16_t> MixFrame(float dt);

    const Mixer& GetMixer() const { return mixer; }
    // See SoundCache::ReloadChanged.
    void ReloadChangedSounds() { sounds.ReloadChanged(); }

private:
    SoundCache sounds;
    Mixer mixer;
    double carried = 0.0; // a fraction of a sample left from earlier frames
    std::vector<std::int16_t> output;
};

} // namespace Marrowvane

#pragma once

#include "audio/GainRamp.h"
#include "audio/MusicStream.h"
#include "audio/SoundBuffer.h"
#include "audio/VoiceParams.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Marrowvane
{

// Mixes the sound effects playing (voices) and the music into 48 kHz stereo:
// each voice resampled by linear interpolation at its sound's rate times its
// pitch, panned and scaled, times the effects volume; the music times the
// music volume; the sum times the master volume, through SoftLimit, to 16-bit
// integers. Every change while something plays (a voice's volume, pan or
// pitch, a stop, the three volumes, music stopped or replaced) moves over
// kRampFrames (GainRamp), so nothing clicks. Portable and single-threaded:
// the same calls give the same samples everywhere.
class Mixer
{
public:
    // Voices beyond this many are not started (one warning per run).
    static constexpr std::size_t kMaxVoices = 256;
    // Music fading out (crossfades) beyond this many: the oldest is cut short
    // to the ramp, and past twice as many dropped at once.
    static constexpr std::size_t kMaxFadingMusic = 4;

    // Starts a voice under the game's handle (a handle in use is stopped
    // first). A null sound is silence: nothing starts.
    void Play(std::int32_t handle, std::shared_ptr<const SoundBuffer> sound, VoiceParams params, bool loop);
    // Changes a playing voice over the ramp; an unknown handle (one that
    // ended) is ignored.
    void Set(std::int32_t handle, VoiceParams params);
    // Fades the voice out over the ramp; its handle is free at once.
    void Stop(std::int32_t handle);
    // The new music plays from its start; the music playing fades out over
    // crossFadeSeconds meanwhile (at least the ramp).
    void PlayMusic(std::unique_ptr<MusicStream> music, float crossFadeSeconds = 0.0f);
    // Fades the music out over fadeOutSeconds (at least the ramp).
    void StopMusic(float fadeOutSeconds);
    // Each held to 0..VoiceParams::kMaxVolume; moves over the ramp.
    void SetVolumes(float master, float music, float effects);

    // Fills out (interleaved stereo, frames = out.size() / 2) with the next
    // frames of the mix; voices and music that end are dropped.
    void Mix(std::span<std::int16_t> out);

    // The voices playing (not those fading out after a stop).
    std::size_t VoiceCount() const;
    // Voices still heard, those fading out after a stop included.
    std::size_t SoundingVoiceCount() const { return voices.size(); }
    bool HasMusic() const { return music != nullptr; }
    // Music still heard, that fading out included.
    std::size_t SoundingMusicCount() const { return (music ? 1 : 0) + fading.size(); }

private:
    struct Voice
    {
        std::int32_t handle = 0;
        std::shared_ptr<const SoundBuffer> sound;
        bool loop = false;
        bool stopping = false; // fading out after a stop; its handle is free
        // In the sound's frames, fixed point with kFractionBits below the
        // point: exact and the same on every platform (a sound has at most
        // 60 s at 192 kHz, far below 2^32 frames).
        std::uint64_t position = 0;
        // The gain of each side (volume and pan), without the effects volume.
        GainRamp left;
        GainRamp right;
        // The step through the sound per mixed frame (the pitch); while it
        // moves, from stepFrom to stepTarget, stepFramesLeft frames to go.
        std::uint64_t step = 0;
        std::uint64_t stepFrom = 0;
        std::uint64_t stepTarget = 0;
        std::int32_t stepFramesLeft = 0;
    };
    static constexpr int kFractionBits = 32;

    // Adds the voice's next frames, each side times the frame's effects gain
    // (all the same when effectsSteady); false when it has ended (played
    // out, or faded out after a stop).
    static bool MixVoice(Voice& voice, float* mix, std::size_t frameCount, const float* effectsGains,
                         bool effectsSteady);
    static std::uint64_t Step(const SoundBuffer& sound, float pitch);
    Voice* Find(std::int32_t handle);
    // The gains of the next frameCount frames into gains; the ramp moves on.
    // True when they are all the same (the ramp was still).
    static bool FillGains(GainRamp& ramp, std::vector<float>& gains, std::size_t frameCount);

    std::vector<Voice> voices;
    std::unique_ptr<MusicStream> music;
    std::vector<std::unique_ptr<MusicStream>> fading; // the oldest first
    GainRamp masterVolume;
    GainRamp musicVolume;
    GainRamp effectsVolume;
    bool voiceLimitReported = false;
    std::vector<float> mix;
    std::vector<float> masterGains;
    std::vector<float> musicGains;
    std::vector<float> effectsGains;
};

} // namespace Marrowvane

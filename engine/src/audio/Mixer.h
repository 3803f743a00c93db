#pragma once

#include "audio/MusicStream.h"
#include "audio/SoundBuffer.h"
#include "audio/VoiceParams.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Marrowvane
{

// Mixes the sound effects playing (voices) and the music into 48 kHz stereo:
// each voice resampled by linear interpolation at its sound's rate times its
// pitch, panned and scaled, times the effects volume; the music times the
// music volume; the sum times the master volume, through SoftLimit, to 16-bit
// integers. Portable and single-threaded: the same calls give the same
// samples everywhere.
class Mixer
{
public:
    // Voices beyond this many are not started (one warning per run).
    static constexpr std::size_t kMaxVoices = 256;

    // Starts a voice under the game's handle (a handle in use is stopped
    // first). A null sound is silence: nothing starts.
    void Play(std::int32_t handle, std::shared_ptr<const SoundBuffer> sound, VoiceParams params, bool loop);
    // Changes a playing voice; an unknown handle (one that ended) is ignored.
    void Set(std::int32_t handle, VoiceParams params);
    void Stop(std::int32_t handle);
    void PlayMusic(std::unique_ptr<MusicStream> music);
    void StopMusic(float fadeOutSeconds);
    // Each held to 0..VoiceParams::kMaxVolume.
    void SetVolumes(float master, float music, float effects);

    // Fills out (interleaved stereo, frames = out.size() / 2) with the next
    // frames of the mix; voices and music that end are dropped.
    void Mix(std::span<std::int16_t> out);

    std::size_t VoiceCount() const { return voices.size(); }
    bool HasMusic() const { return music != nullptr; }

private:
    struct Voice
    {
        std::int32_t handle = 0;
        std::shared_ptr<const SoundBuffer> sound;
        VoiceParams params;
        bool loop = false;
        // In the sound's frames, fixed point with kFractionBits below the
        // point: exact and the same on every platform (a sound has at most
        // 60 s at 192 kHz, far below 2^32 frames).
        std::uint64_t position = 0;
    };
    static constexpr int kFractionBits = 32;

    // Adds the voice's next frames; false when it has ended.
    static bool MixVoice(Voice& voice, float* mix, std::size_t frameCount, float effectsGain);
    Voice* Find(std::int32_t handle);

    std::vector<Voice> voices;
    std::unique_ptr<MusicStream> music;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool voiceLimitReported = false;
    std::vector<float> mix;
};

} // namespace Marrowvane

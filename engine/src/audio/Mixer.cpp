/*
 * Carries out the mixer: the game's calls only set up voices, music streams and gain ramps, and
 * Mix does the sound work, one output buffer per call. Mix turns the three volume ramps into
 * per-frame gains, adds each voice and music stream into a float buffer while erasing those that
 * end, then applies the master gain, SoftLimit and ToInt16. A stopped voice or music stays in its
 * list until its fade reaches zero in a later Mix.
 */
#include "audio/Mixer.h"

#include "audio/AudioFormat.h"
#include "audio/SoftLimiter.h"
#include "core/Log.h"

#include <algorithm>

namespace Marrowvane
{

namespace
{

float HeldVolume(float volume)
{
    // Reuses the voice clamp so the three volumes share a voice volume's range; only the clamped
    // volume is kept.
    return VoiceParams{volume, 0.0f, 1.0f}.Clamped().volume;
}

} // namespace

std::uint64_t Mixer::Step(const SoundBuffer& sound, float pitch)
{
    // Fixed point with 32 fraction bits, 2^32 being one source frame per mix frame: a 48000 Hz
    // sound at pitch 1 steps exactly 2^32, and a 44100 Hz sound steps 44100 / 48000 × 2^32,
    // truncated to 3946001203.
    return static_cast<std::uint64_t>(static_cast<double>(sound.sampleRate) / kMixRate * pitch *
                                      4294967296.0);
}

void Mixer::Play(std::int32_t handle, std::shared_ptr<const SoundBuffer> sound, VoiceParams params, bool loop)
{
    // Stopping first makes a reused handle fade the old voice out rather than leave two voices
    // under one handle; this happens even when the new sound is null or empty.
    Stop(handle);
    if (!sound || sound->Frames() == 0)
    {
        return;
    }
    if (VoiceCount() >= kMaxVoices)
    {
        if (!voiceLimitReported)
        {
            LogWarn("More than " + std::to_string(kMaxVoices) +
                    " sounds at once; further sounds are not played until some end.");
            voiceLimitReported = true;
        }
        return;
    }
    const VoiceParams held = params.Clamped();
    Voice voice;
    voice.handle = handle;
    voice.loop = loop;
    voice.left = GainRamp(held.LeftGain());
    voice.right = GainRamp(held.RightGain());
    voice.step = Step(*sound, held.pitch);
    voice.stepFrom = voice.step;
    voice.stepTarget = voice.step;
    voice.sound = std::move(sound);
    voices.push_back(std::move(voice));
}

void Mixer::Set(std::int32_t handle, VoiceParams params)
{
    Voice* voice = Find(handle);
    if (!voice)
    {
        return;
    }
    const VoiceParams held = params.Clamped();
    voice->left.MoveTo(held.LeftGain());
    voice->right.MoveTo(held.RightGain());
    // The step moves in whole fixed-point units: exact everywhere.
    voice->stepFrom = voice->step;
    // The pitch ramp restarts from the current step, even part way through another, so a change
    // during a glide has no jump; an unchanged pitch starts no ramp.
    voice->stepTarget = Step(*voice->sound, held.pitch);
    voice->stepFramesLeft = voice->stepTarget == voice->step ? 0 : kRampFrames;
}

void Mixer::Stop(std::int32_t handle)
{
    Voice* voice = Find(handle);
    if (!voice)
    {
        return;
    }
    // Once stopping, the voice is hidden from Find and VoiceCount, while MixVoice keeps mixing it
    // until both gains reach zero.
    voice->stopping = true;
    voice->left.MoveTo(0.0f);
    voice->right.MoveTo(0.0f);
    // Voices fading out are bounded too: past kMaxVoices the oldest ends at
    // once (only a game stopping hundreds of sounds within 5 ms meets it).
    const auto fadingOut = static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& each) { return each.stopping; }));
    // Each call makes at most one voice stopping and erases at most one, so stopping voices stay
    // within kMaxVoices; the first one found is the oldest, since voices are appended and erasing
    // keeps order.
    if (fadingOut > kMaxVoices)
    {
        voices.erase(
            std::find_if(voices.begin(), voices.end(), [](const Voice& each) { return each.stopping; }));
    }
}

void Mixer::PlayMusic(std::unique_ptr<MusicStream> next, float crossFadeSeconds)
{
    if (music)
    {
        music->FadeOut(crossFadeSeconds);
        fading.push_back(std::move(music));
        if (fading.size() > kMaxFadingMusic)
        {
            // With kMaxFadingMusic 4, the fifth fading stream cuts index 0 short to the ramp, the
            // sixth cuts index 1, and so on.
            fading[fading.size() - kMaxFadingMusic - 1]->FadeOut(0.0f);
        }
        if (fading.size() > 2 * kMaxFadingMusic)
        {
            fading.erase(fading.begin());
        }
    }
    music = std::move(next);
}

void Mixer::StopMusic(float fadeOutSeconds)
{
    if (music)
    {
        music->FadeOut(fadeOutSeconds);
    }
}

void Mixer::SetVolumes(float master, float musicGain, float effects)
{
    masterVolume.MoveTo(HeldVolume(master));
    musicVolume.MoveTo(HeldVolume(musicGain));
    effectsVolume.MoveTo(HeldVolume(effects));
}

std::size_t Mixer::VoiceCount() const
{
    return static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& voice) { return !voice.stopping; }));
}

Mixer::Voice* Mixer::Find(std::int32_t handle)
{
    const auto found =
        std::find_if(voices.begin(), voices.end(),
                     [handle](const Voice& voice) { return voice.handle == handle && !voice.stopping; });
    return found == voices.end() ? nullptr : &*found;
}

bool Mixer::FillGains(GainRamp& ramp, std::vector<float>& gains, std::size_t frameCount)
{
    gains.resize(frameCount);
    if (!ramp.Moving())
    {
        std::fill(gains.begin(), gains.end(), ramp.Value());
        return true;
    }
    // A moving ramp steps once per frame, so each Mix advances it exactly frameCount frames; the
    // result is false even when the ramp lands within the span.
    for (float& gain : gains)
    {
        gain = ramp.Next();
    }
    return false;
}

bool Mixer::MixVoice(Voice& voice, float* mix, std::size_t frameCount, const float* effectsGains,
                     bool effectsSteady)
{
    // A voice stopped while its gains were already zero (MoveTo then does nothing) ends here
    // without being mixed.
    if (voice.stopping && !voice.left.Moving() && !voice.right.Moving())
    {
        return false; // faded out
    }
    const float* samples = voice.sound->samples.data();
    const std::uint64_t frames = voice.sound->Frames();
    const std::uint64_t length = frames << kFractionBits;
    // The frame after the last: the first for a loop, silence otherwise.
    const std::uint64_t lastStart = (frames - 1) << kFractionBits;
    static constexpr float kSilence[2] = {0.0f, 0.0f};
    const float* after = voice.loop ? samples : kSilence;
    constexpr float kFractionScale = 1.0f / 4294967296.0f;
    std::uint64_t position = voice.position;
    // Adds frame i at the gains given and steps on; false at the end of a
    // sound that does not loop.
    const auto mixFrame = [&](std::size_t i, float left, float right)
    {
        // High bits pick the frame, low bits the fraction: position 3.5 × 2^32 gives index 3 and t
        // 0.5, half way to frame 4.
        const std::uint64_t index = position >> kFractionBits;
        const float t = static_cast<float>(position & 0xFFFFFFFFu) * kFractionScale;
        const float* a = samples + 2 * index;
        const float* b = position < lastStart ? a + 2 : after;
        mix[2 * i] += left * (a[0] + t * (b[0] - a[0]));
        mix[2 * i + 1] += right * (a[1] + t * (b[1] - a[1]));
        position += voice.step;
        // A sound that does not loop ends at the first step past its last frame; a loop wraps by
        // modulo, keeping the fraction.
        if (position >= length)
        {
            if (!voice.loop)
            {
                return false;
            }
            position %= length;
        }
        return true;
    };
    // While the voice's own gains or pitch move: a frame at a time.
    const auto moving = static_cast<std::size_t>(
        std::max({voice.left.FramesLeft(), voice.right.FramesLeft(), voice.stepFramesLeft}));
    std::size_t i = 0;
    // Frame by frame while any of the voice's three ramps moves, each frame taking its own gains
    // times that frame's effects gain.
    for (; i < std::min(moving, frameCount); ++i)
    {
        const float left = voice.left.Next() * effectsGains[i];
        const float right = voice.right.Next() * effectsGains[i];
        if (!mixFrame(i, left, right))
        {
            return false;
        }
        if (voice.stepFramesLeft > 0)
        {
            --voice.stepFramesLeft;
            const auto from = static_cast<std::int64_t>(voice.stepFrom);
            const auto to = static_cast<std::int64_t>(voice.stepTarget);
            // Integer ramp: to + (from − to) × left / kRampFrames reaches to exactly when left
            // hits 0; the int64 casts let a falling pitch give a negative difference.
            voice.step = static_cast<std::uint64_t>(to + (from - to) * voice.stepFramesLeft / kRampFrames);
        }
    }
    if (voice.stopping && !voice.left.Moving() && !voice.right.Moving())
    {
        return false; // faded out within this mix
    }
    // Then steady: the same gains for every frame unless the effects
    // volume moves.
    const float leftGain = voice.left.Value();
    const float rightGain = voice.right.Value();
    // With the effects volume steady, the gains are computed once for the rest of the buffer; this
    // loop leaves i at frameCount, so the next loop runs only when that volume moves.
    if (effectsSteady && i < frameCount)
    {
        const float left = leftGain * effectsGains[i];
        const float right = rightGain * effectsGains[i];
        for (; i < frameCount; ++i)
        {
            if (!mixFrame(i, left, right))
            {
                return false;
            }
        }
    }
    for (; i < frameCount; ++i)
    {
        if (!mixFrame(i, leftGain * effectsGains[i], rightGain * effectsGains[i]))
        {
            return false;
        }
    }
    voice.position = position;
    return true;
}

void Mixer::Mix(std::span<std::int16_t> out)
{
    const std::size_t frameCount = out.size() / kMixChannels;
    mix.assign(frameCount * kMixChannels, 0.0f);
    // All three ramps advance frameCount frames before any source is mixed, so each gain matches
    // the frame it scales.
    const bool effectsSteady = FillGains(effectsVolume, effectsGains, frameCount);
    const bool musicSteady = FillGains(musicVolume, musicGains, frameCount);
    FillGains(masterVolume, masterGains, frameCount);
    std::erase_if(voices, [this, frameCount, effectsSteady](Voice& voice)
                  { return !MixVoice(voice, mix.data(), frameCount, effectsGains.data(), effectsSteady); });
    const auto mixMusic = [this, frameCount, musicSteady](MusicStream& stream)
    {
        return musicSteady ? stream.MixInto(mix.data(), frameCount, musicVolume.Value())
                           : stream.MixInto(mix.data(), frameCount, musicGains.data());
    };
    if (music && !mixMusic(*music))
    {
        music.reset();
    }
    std::erase_if(fading, [&mixMusic](const std::unique_ptr<MusicStream>& old) { return !mixMusic(*old); });
    for (std::size_t i = 0; i < mix.size(); ++i)
    {
        // Both samples of frame i share masterGains[i]; SoftLimit bends the sum into -1..1 before
        // ToInt16 rounds it.
        out[i] = ToInt16(SoftLimit(mix[i] * masterGains[i / kMixChannels]));
    }
}

} // namespace Marrowvane

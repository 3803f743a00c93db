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
    return VoiceParams{volume, 0.0f, 1.0f}.Clamped().volume;
}

} // namespace

void Mixer::Play(std::int32_t handle, std::shared_ptr<const SoundBuffer> sound, VoiceParams params, bool loop)
{
    Stop(handle);
    if (!sound || sound->Frames() == 0)
    {
        return;
    }
    if (voices.size() >= kMaxVoices)
    {
        if (!voiceLimitReported)
        {
            LogWarn("More than " + std::to_string(kMaxVoices) +
                    " sounds at once; further sounds are not played until some end.");
            voiceLimitReported = true;
        }
        return;
    }
    voices.push_back(Voice{handle, std::move(sound), params.Clamped(), loop, 0});
}

void Mixer::Set(std::int32_t handle, VoiceParams params)
{
    if (Voice* voice = Find(handle))
    {
        voice->params = params.Clamped();
    }
}

void Mixer::Stop(std::int32_t handle)
{
    std::erase_if(voices, [handle](const Voice& voice) { return voice.handle == handle; });
}

void Mixer::PlayMusic(std::unique_ptr<MusicStream> next)
{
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
    masterVolume = HeldVolume(master);
    musicVolume = HeldVolume(musicGain);
    effectsVolume = HeldVolume(effects);
}

Mixer::Voice* Mixer::Find(std::int32_t handle)
{
    const auto found = std::find_if(voices.begin(), voices.end(),
                                    [handle](const Voice& voice) { return voice.handle == handle; });
    return found == voices.end() ? nullptr : &*found;
}

bool Mixer::MixVoice(Voice& voice, float* mix, std::size_t frameCount, float effectsGain)
{
    const float* samples = voice.sound->samples.data();
    const std::uint64_t frames = voice.sound->Frames();
    const std::uint64_t length = frames << kFractionBits;
    // The frame after the last: the first for a loop, silence otherwise.
    const std::uint64_t lastStart = (frames - 1) << kFractionBits;
    const auto step = static_cast<std::uint64_t>(static_cast<double>(voice.sound->sampleRate) / kMixRate *
                                                 voice.params.pitch * 4294967296.0);
    static constexpr float kSilence[2] = {0.0f, 0.0f};
    const float* after = voice.loop ? samples : kSilence;
    const float left = voice.params.LeftGain() * effectsGain;
    const float right = voice.params.RightGain() * effectsGain;
    constexpr float kFractionScale = 1.0f / 4294967296.0f;
    std::uint64_t position = voice.position;
    for (std::size_t i = 0; i < frameCount; ++i)
    {
        const std::uint64_t index = position >> kFractionBits;
        const float t = static_cast<float>(position & 0xFFFFFFFFu) * kFractionScale;
        const float* a = samples + 2 * index;
        const float* b = position < lastStart ? a + 2 : after;
        mix[2 * i] += left * (a[0] + t * (b[0] - a[0]));
        mix[2 * i + 1] += right * (a[1] + t * (b[1] - a[1]));
        position += step;
        if (position >= length)
        {
            if (!voice.loop)
            {
                return false;
            }
            position %= length;
        }
    }
    voice.position = position;
    return true;
}

void Mixer::Mix(std::span<std::int16_t> out)
{
    const std::size_t frameCount = out.size() / kMixChannels;
    mix.assign(frameCount * kMixChannels, 0.0f);
    std::erase_if(voices, [this, frameCount](Voice& voice)
                  { return !MixVoice(voice, mix.data(), frameCount, effectsVolume); });
    if (music && !music->MixInto(mix.data(), frameCount, musicVolume))
    {
        music.reset();
    }
    for (std::size_t i = 0; i < mix.size(); ++i)
    {
        out[i] = ToInt16(SoftLimit(mix[i] * masterVolume));
    }
}

} // namespace Marrowvane

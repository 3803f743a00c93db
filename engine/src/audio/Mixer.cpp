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
    voices.push_back(Voice{handle, std::move(sound), params.Clamped(), loop, 0.0});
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
    const std::vector<float>& samples = voice.sound->samples;
    const std::size_t frames = voice.sound->Frames();
    const double length = static_cast<double>(frames);
    const double step = static_cast<double>(voice.sound->sampleRate) / kMixRate * voice.params.pitch;
    const float left = voice.params.LeftGain() * effectsGain;
    const float right = voice.params.RightGain() * effectsGain;
    for (std::size_t i = 0; i < frameCount; ++i)
    {
        const std::size_t index = static_cast<std::size_t>(voice.position);
        const float t = static_cast<float>(voice.position - static_cast<double>(index));
        // The frame after the last is the first for a loop, silence otherwise.
        const std::size_t next = index + 1 < frames ? index + 1 : 0;
        const float nextWeight = index + 1 < frames || voice.loop ? t : 0.0f;
        const float* a = samples.data() + 2 * index;
        const float* b = samples.data() + 2 * next;
        mix[2 * i] += left * (a[0] * (1.0f - t) + b[0] * nextWeight);
        mix[2 * i + 1] += right * (a[1] * (1.0f - t) + b[1] * nextWeight);
        voice.position += step;
        if (voice.position >= length)
        {
            if (!voice.loop)
            {
                return false;
            }
            voice.position = std::fmod(voice.position, length);
        }
    }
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

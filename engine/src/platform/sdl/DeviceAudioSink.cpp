// SDL2 binding of the audio device.
//
// Binds to: SDL2's audio subsystem, the default output device, opened for
//   48 kHz stereo 16-bit with a buffer of kDeviceBufferFrames (SDL converts
//   when the device wants another format). Samples are queued
//   (SDL_QueueAudio) from the main thread once a frame: no callback, no lock.
// Limitations: the queue is kept near 30 ms by AudioQueuePolicy (a frame's
//   samples stretched or shrunk by up to 1%; past 100 ms, frames ran faster
//   than real time, sound dropped back to the target; the jumps smoothed). A
//   frame that comes later than the queue lasts leaves the device to play
//   silence meanwhile.
// - Unless SDL_AUDIODRIVER names drivers, a machine with no sound card (no
//   /dev/snd/pcmC*) tries only the sound servers (PulseAudio, PipeWire):
//   libasound, and sndio through it, write lines of their own to standard
//   error when they find no card, and CI machines have none.
// Needs: SDL2 (any audio driver; "dummy" in tests).
#include "platform/AudioQueuePolicy.h"
#include "platform/AudioSink.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Marrowvane
{

namespace
{

class DeviceAudioSink final : public AudioSink
{
public:
    explicit DeviceAudioSink(SDL_AudioDeviceID device) : device(device) { SDL_PauseAudioDevice(device, 0); }
    ~DeviceAudioSink() override
    {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    DeviceAudioSink(const DeviceAudioSink&) = delete;
    DeviceAudioSink& operator=(const DeviceAudioSink&) = delete;

    void Submit(std::span<const std::int16_t> samples) override
    {
        constexpr Uint32 kFrameBytes = 2 * sizeof(std::int16_t);
        const std::span<const std::int16_t> queued =
            queue.Prepare(samples, SDL_GetQueuedAudioSize(device) / kFrameBytes);
        if (!queued.empty())
        {
            SDL_QueueAudio(device, queued.data(), static_cast<Uint32>(queued.size_bytes()));
        }
    }

private:
    SDL_AudioDeviceID device;
    AudioQueuePolicy queue;
};

bool HasSoundCard()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
    {
        if (entry.path().filename().string().starts_with("pcmC"))
        {
            return true;
        }
    }
    return false;
}

// The drivers to try, or null for SDL's own order.
const char* DriversToTry()
{
    if (std::getenv("SDL_AUDIODRIVER") != nullptr || HasSoundCard())
    {
        return nullptr;
    }
    return "pulseaudio,pipewire";
}

} // namespace

std::unique_ptr<AudioSink> OpenDeviceAudioSink(std::string& error)
{
    if (const char* drivers = DriversToTry())
    {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceBufferFrames;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
    {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<DeviceAudioSink>(device);
}

} // namespace Marrowvane

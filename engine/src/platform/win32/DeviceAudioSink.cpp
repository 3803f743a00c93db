// Win32 binding of the audio device, through waveOut.
//
// Binds to: winmm's waveOut, the default output device (WAVE_MAPPER), opened
//   for 48 kHz stereo 16-bit PCM with no callback. Samples come from the
//   main thread once a frame and are cut into buffers of kDeviceBufferFrames
//   (the SDL sink's device buffer); each full buffer is handed to the device
//   at once, and what is left waits for the next frame's samples.
// Limitations: the queue is kept near 30 ms by AudioQueuePolicy, as in the
//   SDL sink (a frame's samples stretched or shrunk by up to 1%; past 100 ms,
//   frames ran faster than real time, sound dropped back to the target; the
//   jumps smoothed). The queue is counted in whole buffers: the buffer
//   playing counts as unplayed. There are buffers for the most the policy
//   queues (100 ms and a frame of AudioPlayer::kMaxFrameSeconds). A frame
//   that comes later than the queue lasts leaves the device to play silence
//   meanwhile.
// - A machine with no output device (Wine without a sound driver included)
//   gives no sink: the engine runs with the null sink and says so once.
// Needs: winmm.
#include "audio/AudioPlayer.h"
#include "platform/AudioQueuePolicy.h"
#include "platform/AudioSink.h"

#include "platform/win32/WideText.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace Marrowvane
{

namespace
{

constexpr std::size_t kBufferSamples = static_cast<std::size_t>(kDeviceBufferFrames) * 2;
// Enough buffers for the most the policy queues: past its limit, a longest
// frame stretched by 1%; and one being filled.
constexpr std::size_t kMostQueuedFrames =
    AudioQueuePolicy::kMaxQueuedFrames +
    static_cast<std::size_t>(AudioPlayer::kMaxFrameSeconds * AudioQueuePolicy::kRate) * 101 / 100;
constexpr std::size_t kBuffers = kMostQueuedFrames / kDeviceBufferFrames + 2;

std::string WaveOutErrorText(MMRESULT result)
{
    std::array<wchar_t, MAXERRORLENGTH> text{};
    if (waveOutGetErrorTextW(result, text.data(), static_cast<UINT>(text.size())) != MMSYSERR_NOERROR)
    {
        return "waveOut error " + std::to_string(result);
    }
    return Utf8FromWide(text.data());
}

class DeviceAudioSink final : public AudioSink
{
public:
    explicit DeviceAudioSink(HWAVEOUT device) : device(device)
    {
        for (Buffer& buffer : buffers)
        {
            buffer.samples.resize(kBufferSamples);
            buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
            buffer.header.dwBufferLength = static_cast<DWORD>(kBufferSamples * sizeof(std::int16_t));
        }
    }
    ~DeviceAudioSink() override
    {
        waveOutReset(device);
        ReclaimPlayed();
        waveOutClose(device);
    }
    DeviceAudioSink(const DeviceAudioSink&) = delete;
    DeviceAudioSink& operator=(const DeviceAudioSink&) = delete;

    void Submit(std::span<const std::int16_t> frameSamples) override
    {
        ReclaimPlayed();
        std::span<const std::int16_t> samples = queue.Prepare(frameSamples, TakeQueuedFrames());
        while (!samples.empty())
        {
            Buffer& buffer = buffers[filling];
            if (buffer.queued)
            {
                // Every buffer is still playing (the policy never queues so
                // much): the rest waits for nothing and is dropped.
                return;
            }
            const std::size_t taken = std::min(samples.size(), kBufferSamples - filled);
            std::memcpy(buffer.samples.data() + filled, samples.data(), taken * sizeof(std::int16_t));
            filled += taken;
            samples = samples.subspan(taken);
            if (filled == kBufferSamples)
            {
                Queue(buffer);
                filled = 0;
                filling = (filling + 1) % kBuffers;
            }
        }
    }

private:
    struct Buffer
    {
        std::vector<std::int16_t> samples;
        WAVEHDR header{};
        bool queued = false;
    };

    void Queue(Buffer& buffer)
    {
        buffer.header.dwFlags = 0;
        if (waveOutPrepareHeader(device, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        {
            return;
        }
        buffer.queued = true;
        if (waveOutWrite(device, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        {
            waveOutUnprepareHeader(device, &buffer.header, sizeof(WAVEHDR));
            buffer.queued = false;
        }
    }

    // The frames handed to the device and not yet played back, and those
    // waiting in the buffer being filled. A device that ran dry holds
    // nothing: what waits is dropped, as the policy starts again from
    // silence.
    std::size_t TakeQueuedFrames()
    {
        const auto playing = static_cast<std::size_t>(std::count_if(
            buffers.begin(), buffers.end(), [](const Buffer& buffer) { return buffer.queued; }));
        if (playing == 0)
        {
            filled = 0;
        }
        return playing * static_cast<std::size_t>(kDeviceBufferFrames) + filled / 2;
    }

    // Takes back the buffers the device has played (WHDR_DONE).
    void ReclaimPlayed()
    {
        for (Buffer& buffer : buffers)
        {
            if (buffer.queued && (buffer.header.dwFlags & WHDR_DONE) != 0)
            {
                waveOutUnprepareHeader(device, &buffer.header, sizeof(WAVEHDR));
                buffer.queued = false;
            }
        }
    }

    HWAVEOUT device;
    std::array<Buffer, kBuffers> buffers{};
    std::size_t filling = 0; // the buffer being filled
    std::size_t filled = 0;  // samples in it so far
    AudioQueuePolicy queue;
};

} // namespace

std::unique_ptr<AudioSink> OpenDeviceAudioSink(std::string& error)
{
    if (waveOutGetNumDevs() == 0)
    {
        error = "no audio output device";
        return nullptr;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 48000;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HWAVEOUT device = nullptr;
    const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR)
    {
        error = WaveOutErrorText(result);
        return nullptr;
    }
    return std::make_unique<DeviceAudioSink>(device);
}

} // namespace Marrowvane

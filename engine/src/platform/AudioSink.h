#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Marrowvane
{

// Where the mixed sound goes: interleaved stereo 16-bit samples at 48 kHz,
// handed over once a frame from the main thread. A binding's sink plays them
// on the audio device (platform/<binding>/DeviceAudioSink.cpp); the null sink
// (NullAudioSink.h) takes them and lets them go, at the pace of the frames.
class AudioSink
{
public:
    virtual ~AudioSink() = default;

    // Takes a frame's samples; never blocks.
    virtual void Submit(std::span<const std::int16_t> samples) = 0;
};

// The device's buffer by default: 512 frames, 10.7 ms at 48 kHz.
inline constexpr int kDeviceBufferFrames = 512;

// Opens the default audio device for 48 kHz stereo with a buffer of
// kDeviceBufferFrames. Null when there is none; error then says why.
std::unique_ptr<AudioSink> OpenDeviceAudioSink(std::string& error);

} // namespace Marrowvane

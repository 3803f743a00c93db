#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Marrowvane
{

// What a device sink queues for a frame's samples (48 kHz stereo 16-bit), so
// that the device's queue stays near kTargetFrames however the frames' time
// steps and the device's clock drift apart, without a click. Plain logic, the
// same in every binding (platform/<binding>/DeviceAudioSink.cpp):
// - near the target (within kDeadbandFrames) the samples pass unchanged;
// - further off, the frame's samples are stretched or shrunk by a few frames
//   (at most 1 in kMaxCorrectionDivisor, about 17 cents of pitch, and less
//   the nearer the target), read by linear interpolation from its first
//   frame to its last, so consecutive frames still join;
// - past kMaxQueuedFrames (frames ran faster than real time, e.g. --fixed-dt
//   in a window) the newest sound is kept and the frames that would hold the
//   queue above the target are dropped, from the oldest;
// - a device that ran dry (nothing queued) gets kTargetFrames of silence
//   first, so that it does not run dry again at once.
// Where sound was dropped or silence came between, the jump is smoothed over
// kSpliceFrames. The recording (--record-audio) is the mix itself and never
// goes through here.
class AudioQueuePolicy
{
public:
    static constexpr std::size_t kRate = 48000;
    static constexpr std::size_t kTargetFrames = kRate * 30 / 1000;   // 30 ms
    static constexpr std::size_t kDeadbandFrames = kRate * 10 / 1000; // 10 ms
    static constexpr std::size_t kMaxQueuedFrames = kRate / 10;       // 100 ms
    static constexpr std::size_t kMaxCorrectionDivisor = 100;
    // A deviation from the target is steered out over about this many frames.
    static constexpr std::size_t kSettleFrames = kRate;
    static constexpr std::size_t kSpliceFrames = kRate * 5 / 1000; // 5 ms

    // The samples to queue for a frame's samples (interleaved stereo) when
    // the device still holds queuedFrames frames; valid until the next call.
    std::span<const std::int16_t> Prepare(std::span<const std::int16_t> samples, std::size_t queuedFrames);

    // Frames added (stretched, silence) minus frames removed so far.
    std::int64_t FramesAdded() const { return framesAdded; }

private:
    // Appends frames resampled to outFrames frames.
    void AppendResampled(std::span<const std::int16_t> frames, std::size_t outFrames);
    // Smooths the jump from the last frame queued into the frames appended
    // from first on, when one is pending.
    void Splice(std::size_t first);

    std::vector<std::int16_t> output;
    std::int16_t last[2] = {0, 0}; // the last frame queued
    bool jumped = false;           // the next frame queued does not follow last
    std::int32_t offset[2] = {0, 0};
    std::size_t spliceDone = 0; // frames of the smoothing applied so far
    bool smoothing = false;
    bool draining = false; // dropping until the queue is back at the target
    std::int64_t framesAdded = 0;
};

} // namespace Marrowvane

/*
 * Prepare is the single entry point. Each call clears output and adds silence after a dry device.
 * It then either drops frames while draining, resizes the frame outside the deadband, or passes it
 * through, and appends the result via AppendResampled and Splice. Several pieces of state carry
 * across calls: last and jumped for joins, the splice state (which may span several calls),
 * draining, and the framesAdded tally.
 */
#include "platform/AudioQueuePolicy.h"

#include <algorithm>
#include <limits>

namespace Marrowvane
{

std::span<const std::int16_t> AudioQueuePolicy::Prepare(std::span<const std::int16_t> samples,
                                                        std::size_t queuedFrames)
{
    output.clear();
    // Samples are interleaved stereo, so an odd trailing sample is ignored. With zero frames no
    // state changes, so even a dry device gets no silence.
    const std::size_t frames = samples.size() / 2;
    if (frames == 0)
    {
        return output;
    }
    if (queuedFrames == 0)
    {
        // The device ran dry and plays silence: start from silence, a target
        // ahead.
        draining = false;
        output.assign(2 * kTargetFrames, 0);
        framesAdded += static_cast<std::int64_t>(kTargetFrames);
        last[0] = 0;
        last[1] = 0;
        jumped = true;
    }
    // Once the queue is above kMaxQueuedFrames, draining persists across calls until one call can
    // drop the whole surplus.
    draining = draining || queuedFrames > kMaxQueuedFrames;
    std::size_t skipped = 0;
    std::size_t outFrames = frames;
    if (draining)
    {
        const std::size_t surplus = queuedFrames > kTargetFrames ? queuedFrames - kTargetFrames : 0;
        // For example, with 6000 queued and a target of 1440 the surplus is 4560, so an 800-frame
        // call is dropped whole and draining goes on.
        if (surplus >= frames)
        {
            framesAdded -= static_cast<std::int64_t>(frames);
            jumped = true;
            return output;
        }
        draining = false;
        skipped = surplus;
        jumped = jumped || skipped > 0;
        framesAdded -= static_cast<std::int64_t>(skipped);
    }
    else if (queuedFrames > 0)
    {
        // For example, with 2400 queued the error of 960 exceeds the 480-frame deadband. For 800
        // frames the limit is 8; 960*800/48000 = 16 is clamped to 8, so 792 frames go out. Calls
        // of fewer than 100 frames are never corrected.
        const std::int64_t error = static_cast<std::int64_t>(queuedFrames) - std::int64_t{kTargetFrames};
        const auto limit = static_cast<std::int64_t>(frames / kMaxCorrectionDivisor);
        if ((error > std::int64_t{kDeadbandFrames} || error < -std::int64_t{kDeadbandFrames}) && limit > 0)
        {
            std::int64_t correction = error * static_cast<std::int64_t>(frames) / std::int64_t{kSettleFrames};
            correction = std::clamp(correction, -limit, limit);
            if (correction == 0)
            {
                // An error too small for the proportional term still moves by one frame.
                correction = error > 0 ? 1 : -1;
            }
            outFrames = static_cast<std::size_t>(static_cast<std::int64_t>(frames) - correction);
            framesAdded -= correction;
        }
    }
    // Any silence precedes this index, so Splice joins last to the first frame of real sound.
    const std::size_t first = output.size() / 2;
    AppendResampled(samples.subspan(2 * skipped), outFrames);
    Splice(first);
    // At least one frame was always appended here, since skipped < frames and a correction never
    // reaches the whole frame.
    last[0] = output[output.size() - 2];
    last[1] = output[output.size() - 1];
    return output;
}

void AudioQueuePolicy::AppendResampled(std::span<const std::int16_t> in, std::size_t outFrames)
{
    const std::size_t inFrames = in.size() / 2;
    // When resizing is not needed or not possible, the frames are copied, cut to the smaller
    // count.
    if (outFrames == inFrames || inFrames < 2 || outFrames < 2)
    {
        output.insert(output.end(), in.begin(),
                      in.begin() + static_cast<std::ptrdiff_t>(2 * std::min(inFrames, outFrames)));
        return;
    }
    // The first frame on the first, the last on the last, evenly between, in
    // 16.16 fixed point: integers only, the same everywhere.
    const auto span = static_cast<std::uint64_t>(inFrames - 1) << 16;
    const auto divisor = static_cast<std::uint64_t>(outFrames - 1);
    for (std::size_t j = 0; j < outFrames; ++j)
    {
        // For example, 3 frames in and 5 out gives span 131072 and divisor 4. Then j=1 lands at
        // index 0 with fraction 0x8000 (the midpoint), and j=4 lands exactly on the last frame,
        // where next is clamped.
        const std::uint64_t position = span * j / divisor;
        const auto index = static_cast<std::size_t>(position >> 16);
        const auto fraction = static_cast<std::int64_t>(position & 0xFFFFu);
        const std::size_t next = std::min(index + 1, inFrames - 1);
        for (std::size_t side = 0; side < 2; ++side)
        {
            const std::int64_t a = in[2 * index + side];
            const std::int64_t b = in[2 * next + side];
            // Adding 32768 before the shift rounds to the nearest value. The result lies between a
            // and b, so it fits in int16.
            output.push_back(static_cast<std::int16_t>(a + (((b - a) * fraction + 32768) >> 16)));
        }
    }
}

void AudioQueuePolicy::Splice(std::size_t first)
{
    const std::size_t frames = output.size() / 2;
    // The offset is fixed once per jump, at the first real frame; a new jump restarts a splice
    // that is still running.
    if (jumped && first < frames)
    {
        jumped = false;
        offset[0] = last[0] - output[2 * first];
        offset[1] = last[1] - output[2 * first + 1];
        spliceDone = 0;
        smoothing = offset[0] != 0 || offset[1] != 0;
    }
    // The difference to the last frame queued fades out in even steps.
    constexpr auto kSteps = static_cast<std::int32_t>(kSpliceFrames + 1);
    for (std::size_t frame = first; smoothing && frame < frames; ++frame)
    {
        const auto weight = static_cast<std::int32_t>(kSpliceFrames - spliceDone);
        for (std::size_t side = 0; side < 2; ++side)
        {
            // The weight falls from kSpliceFrames (240) to 1 over a divisor of 241. An offset of
            // 241 therefore adds 240 to the first frame and 1 to the last.
            const std::int32_t value = output[2 * frame + side] + offset[side] * weight / kSteps;
            output[2 * frame + side] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
                value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
        }
        // The count survives across calls, so a splice longer than one call's frames continues
        // into the next call.
        smoothing = ++spliceDone < kSpliceFrames;
    }
}

} // namespace Marrowvane

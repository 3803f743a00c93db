// The waveOut sink: with a device it takes frames of every size without
// blocking, a second's at once included; without one (Wine with no sound
// driver) it is absent with a reason, and the engine uses the null sink.
#include "platform/AudioSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace Marrowvane
{
namespace
{

TEST(Win32Audio, OpensTheDeviceOrSaysWhyNot)
{
    std::string error;
    std::unique_ptr<AudioSink> sink = OpenDeviceAudioSink(error);
    if (!sink)
    {
        EXPECT_FALSE(error.empty());
        GTEST_SKIP() << "no audio device here: " << error;
    }
    // Frames of every size, a second of sound at once included (the buffers
    // hold the most AudioQueuePolicy queues): nothing waits.
    for (const std::size_t frames : {800u, 1u, 511u, 48000u, 0u, 1024u})
    {
        const std::vector<std::int16_t> samples(frames * 2, 1000);
        sink->Submit(samples);
    }
    sink.reset();
}

} // namespace
} // namespace Marrowvane

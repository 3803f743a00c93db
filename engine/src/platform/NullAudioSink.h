#pragma once

#include "platform/AudioSink.h"

namespace Marrowvane
{

// Takes each frame's samples and drops them: the sound of a headless run,
// or of a machine with no audio device, runs at the frame clock and is heard
// by no one (--record-audio still writes it).
class NullAudioSink final : public AudioSink
{
public:
    void Submit(std::span<const std::int16_t>) override {}
};

} // namespace Marrowvane

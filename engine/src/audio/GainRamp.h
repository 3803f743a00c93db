#pragma once

#include "audio/AudioFormat.h"

#include <cstdint>

namespace Marrowvane
{

// A gain that moves to a new value in a straight line over kRampFrames
// frames instead of jumping, so that a change heard while a sound plays is
// no click. Plain float steps, the last landing exactly on the target: the
// same values on every platform.
class GainRamp
{
public:
    explicit GainRamp(float start = 1.0f) : value(start), target(start) {}

    // Moves from the value now to to over the ramp; nothing when it is there.
    void MoveTo(float to)
    {
        if (to == target && framesLeft == 0)
        {
            return;
        }
        target = to;
        framesLeft = kRampFrames;
        step = (target - value) / static_cast<float>(kRampFrames);
    }

    // The value for this frame, then one frame on.
    float Next()
    {
        const float now = value;
        if (framesLeft > 0)
        {
            --framesLeft;
            value = framesLeft == 0 ? target : value + step;
        }
        return now;
    }

    float Value() const { return value; }
    float Target() const { return target; }
    bool Moving() const { return framesLeft > 0; }
    std::int32_t FramesLeft() const { return framesLeft; }

private:
    float value;
    float target;
    float step = 0.0f;
    std::int32_t framesLeft = 0;
};

} // namespace Marrowvane

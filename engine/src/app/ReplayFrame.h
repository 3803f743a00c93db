#pragma once

#include "platform/InputEvents.h"
#include "platform/InputState.h"

namespace Marrowvane
{

// One frame of an input recording: the time step the game got, the held
// keyboard and mouse state of its FRAME line, and every input event of the
// frame. The pads in events stay connected from frame to frame, as in the
// engine's own record (FrameInputEvents).
struct ReplayFrame
{
    float dt = 0.0f;
    InputState held;
    InputEvents events;
};

} // namespace Marrowvane

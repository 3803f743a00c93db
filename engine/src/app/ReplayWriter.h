#pragma once

#include "platform/InputEvents.h"
#include "platform/InputState.h"

#include <cstdint>
#include <string>

namespace Marrowvane
{

// Writes the lines of an input recording (the format: app/ReplayFormat.h).
// Each call appends to text, line ends included.

// The header line.
void AppendReplayHeader(std::string& text);

// One frame: every event of both of the record's lists, a PAD line for
// every connected pad, then the FRAME line with dt and the held state.
void AppendReplayFrame(std::string& text, float dt, const InputState& held, const InputEvents& events);

// The last line: how many frames came before it.
void AppendReplayEnd(std::string& text, std::int64_t frames);

} // namespace Marrowvane

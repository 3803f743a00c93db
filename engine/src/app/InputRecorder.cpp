/*
 * Writes a replay recording through a PartialFile. Open resets the counters and writes the header.
 * RecordFrame takes the held input and this frame's events as one frame, and stops once the size
 * limit is reached. Close writes the END line and commits the file. Every write goes through
 * Write, which counts bytes and records a failure.
 */
#include "app/InputRecorder.h"

#include "app/ReplayFormat.h"
#include "app/ReplayWriter.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "platform/InputEvents.h"
#include "platform/InputState.h"

#include <system_error>

namespace Marrowvane
{

namespace
{

// Room kept for the END line, so that a full recording still ends well.
constexpr std::uint64_t kEndLineRoom = 32;

// Reads every key and mouse button the InputState holds, so each frame stores the full held state,
// not only changes.
InputState CurrentInputState()
{
    InputState held;
    for (std::size_t code = 0; code < held.keys.size(); ++code)
    {
        held.keys[code] = IsKeyDown(static_cast<std::uint32_t>(code));
    }
    for (std::size_t button = 0; button < held.mouseButtons.size(); ++button)
    {
        held.mouseButtons[button] = IsMouseButtonDown(static_cast<std::uint32_t>(button));
    }
    held.mouseX = GetMouseX();
    held.mouseY = GetMouseY();
    return held;
}

} // namespace

bool InputRecorder::Open(const std::filesystem::path& recordingPath)
{
    path = recordingPath;
    std::error_code ignored;
    if (path.has_parent_path())
    {
        // A folder that cannot be made shows up as file.Open failing.
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    // Counters are reset so a reused recorder starts afresh.
    full = false;
    failed = false;
    frames = 0;
    bytes = 0;
    if (!file.Open(path))
    {
        LogError("Could not create the input recording: " + PathToUtf8(path));
        return false;
    }
    lines.clear();
    AppendReplayHeader(lines);
    Write(lines);
    return true;
}

void InputRecorder::RecordFrame(float dt)
{
    if (!file.IsOpen() || full || failed)
    {
        return;
    }
    lines.clear();
    AppendReplayFrame(lines, dt, CurrentInputState(), FrameInputEvents());
    // kEndLineRoom keeps space for END; once full is set, later frames return above, so the
    // warning appears once.
    if (bytes + lines.size() + kEndLineRoom > ReplayFormat::kMaxFileBytes)
    {
        full = true;
        LogWarn("The input recording reached its limit of " + std::to_string(ReplayFormat::kMaxFileBytes) +
                " bytes at frame " + std::to_string(frames + 1) + "; " + PathToUtf8(path) +
                " holds the frames before it.");
        return;
    }
    Write(lines);
    ++frames;
}

bool InputRecorder::Close()
{
    if (!file.IsOpen())
    {
        return true;
    }
    lines.clear();
    // END carries the count of frames written, which leaves out frames skipped after the limit.
    AppendReplayEnd(lines, frames);
    Write(lines);
    if (!file.Commit())
    {
        LogError("Could not write the input recording: " + PathToUtf8(path) +
                 " (is the disk full?); the file that was there is kept.");
        return false;
    }
    return true;
}

void InputRecorder::Write(const std::string& text)
{
    if (failed)
    {
        return;
    }
    file.Write(text);
    file.Flush();
    bytes += text.size();
    // After a failure, Write skips any later text.
    failed = file.Failed();
}

} // namespace Marrowvane

/*
 * Plays a recording back into the platform input. Open checks the size, reads the whole file and
 * validates it with CheckReplay before it makes the reader and frame. NextFrame then applies each
 * frame in turn: the held keys, buttons and mouse position, then this frame's events. It returns
 * false once the reader has no more frames.
 */
#include "app/InputReplay.h"

#include "app/ReplayFormat.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "platform/InputEvents.h"
#include "platform/InputState.h"

#include <stdexcept>
#include <system_error>

namespace Marrowvane
{

namespace
{

void ApplyHeldState(const InputState& held)
{
    for (std::size_t code = 0; code < held.keys.size(); ++code)
    {
        SetKeyState(static_cast<std::uint32_t>(code), held.keys[code]);
    }
    for (std::size_t button = 0; button < held.mouseButtons.size(); ++button)
    {
        SetMouseButtonState(static_cast<std::uint32_t>(button), held.mouseButtons[button]);
    }
    SetMousePosition(held.mouseX, held.mouseY);
}

} // namespace

InputReplay::InputReplay() = default;
InputReplay::~InputReplay() = default;

bool InputReplay::Open(const std::filesystem::path& path)
{
    const std::string name = PathToUtf8(path);
    std::error_code sizeError;
    // A size error is ignored here; the size is checked again on the text that was read.
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > ReplayFormat::kMaxFileBytes)
    {
        LogError("The replay file is larger than its limit of " +
                 std::to_string(ReplayFormat::kMaxFileBytes) + " bytes: " + name);
        return false;
    }
    try
    {
        // Any exception from reading becomes one logged error and false.
        text = ReadTextFile(path);
    }
    catch (const std::exception&)
    {
        LogError("Could not read the replay file: " + name);
        return false;
    }
    if (text.size() > ReplayFormat::kMaxFileBytes) // it grew since it was measured
    {
        LogError("The replay file is larger than its limit of " +
                 std::to_string(ReplayFormat::kMaxFileBytes) + " bytes: " + name);
        return false;
    }
    // CheckReplay sees the whole text before any frame is played; an empty result means it passed.
    const std::string problem = CheckReplay(text);
    if (!problem.empty())
    {
        LogError("Replay file " + name + ", " + problem);
        return false;
    }
    reader = std::make_unique<ReplayReader>(text);
    frame = std::make_unique<ReplayFrame>();
    return true;
}

bool InputReplay::NextFrame()
{
    // Before a successful Open there is no reader, and every call returns false.
    if (!reader || !reader->Next(*frame))
    {
        return false;
    }
    // Held state comes first; then this frame's events replace the platform's list as a whole.
    ApplyHeldState(frame->held);
    FrameInputEvents() = frame->events;
    return true;
}

} // namespace Marrowvane

#pragma once

#include "app/ReplayFrame.h"
#include "app/ReplayReader.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Marrowvane
{

// --replay=PATH: plays an input recording (app/ReplayFormat.h) back in place
// of the devices. The whole file is read and checked when it is opened, so
// a bad one stops the run before the game starts; then each frame replaces
// whatever the window reported with the recorded held state and events, and
// gives the recorded time step.
class InputReplay
{
public:
    InputReplay();
    ~InputReplay();
    InputReplay(const InputReplay&) = delete;
    InputReplay& operator=(const InputReplay&) = delete;

    // Reads and checks the recording. On failure logs one error line (the
    // file cannot be read, is over ReplayFormat::kMaxFileBytes, or is wrong
    // at a line, named by its number) and returns false.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return reader != nullptr; }

    // Puts the next recorded frame's input in place (InputState and
    // FrameInputEvents); false once the recording has no more frames.
    bool NextFrame();
    // The time step of the frame NextFrame put in place.
    float TimeStep() const { return frame->dt; }

private:
    std::string text;
    std::unique_ptr<ReplayReader> reader;
    // A frame holds a frame's worth of events: kept, not on the stack.
    std::unique_ptr<ReplayFrame> frame;
};

} // namespace Marrowvane

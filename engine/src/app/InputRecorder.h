#pragma once

#include "core/PartialFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Marrowvane
{

// --record=PATH: writes every frame's time step and input, as the engine
// hands them to the script host, to an input recording (app/ReplayFormat.h)
// that --replay plays back. The recording is written to PATH.partial
// (PartialFile) and replaces PATH only when Close has written all of it: a
// run whose writes fail, or that ends before Close, keeps the recording that
// was at PATH. Each frame is flushed as it is written, so an engine that
// crashes leaves every frame before the crash in PATH.partial.
class InputRecorder
{
public:
    InputRecorder() = default;
    ~InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates PATH.partial (PATH's folder too) and writes the header. On
    // failure logs "Could not create the input recording: PATH" and returns
    // false.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return file.IsOpen(); }

    // Writes one frame: dt and the input as it stands now (InputState and
    // FrameInputEvents), just before they go to the script host. A frame
    // that would take the file past ReplayFormat::kMaxFileBytes ends the
    // recording there, with one warning.
    void RecordFrame(float dt);

    // Writes the END line and moves the recording over PATH; false (reported
    // in one error line; PATH as it was) when a write or the move failed. A
    // second call does nothing and returns true. Without Close (a run that
    // failed to start) the partial recording is removed.
    bool Close();

private:
    void Write(const std::string& text);

    PartialFile file;
    std::filesystem::path path;
    std::string lines; // one frame's, kept so that a frame allocates nothing
    std::int64_t frames = 0;
    std::uint64_t bytes = 0;
    bool full = false;
    bool failed = false;
};

} // namespace Marrowvane

#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Marrowvane
{

// --record=PATH: writes every frame's time step and input, as the engine
// hands them to the script host, to an input recording (app/ReplayFormat.h)
// that --replay plays back. Each frame is flushed as it is written, so a run
// that crashes leaves every frame before the crash on disk.
class InputRecorder
{
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file (its folder too) and writes the header. On failure
    // logs "Could not create the input recording: PATH" and returns false.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return file.is_open(); }

    // Writes one frame: dt and the input as it stands now (InputState and
    // FrameInputEvents), just before they go to the script host. A frame
    // that would take the file past ReplayFormat::kMaxFileBytes ends the
    // recording there, with one warning.
    void RecordFrame(float dt);

    // Writes the END line and closes the file; false (reported in one error
    // line) when a write failed. A second call does nothing and returns true.
    bool Close();

private:
    void Write(const std::string& text);

    std::ofstream file;
    std::filesystem::path path;
    std::string lines; // one frame's, kept so that a frame allocates nothing
    std::int64_t frames = 0;
    std::uint64_t bytes = 0;
    bool full = false;
    bool failed = false;
};

} // namespace Marrowvane

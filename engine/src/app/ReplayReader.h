#pragma once

#include "app/ReplayFrame.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Marrowvane
{

// Reads an input recording (the format: app/ReplayFormat.h) frame by
// frame, from text the caller keeps. The text is untrusted: every line is
// checked, and the first that is wrong stops the reading with one message
// that names its line. Memory beyond the text is one frame's.
class ReplayReader
{
public:
    explicit ReplayReader(std::string_view text);

    // Reads the header (on the first call) and the next frame into frame:
    // its events replace the last frame's, its pads go on from there.
    // False at the END line and on an error: Error() tells which.
    bool Next(ReplayFrame& frame);

    // Empty while all is well and after the END line; otherwise
    // "line N: what is wrong there".
    const std::string& Error() const { return error; }
    // The END line was read, with the right count, and nothing after it.
    bool Finished() const { return finished; }
    // Frames read so far.
    std::int64_t Frames() const { return frames; }

private:
    // The next line that is neither empty nor a comment, without its line
    // end; false at the end of the text and on an error.
    bool NextLine(std::string_view& line);
    bool ReadHeader();
    bool ReadFrameLine(std::string_view fields, ReplayFrame& frame);
    bool ReadEnd(std::string_view fields);
    bool Fail(const std::string& what);

    std::string_view rest;
    std::int64_t lineNumber = 0;
    std::int64_t frames = 0;
    bool headerRead = false;
    bool finished = false;
    std::string error;
};

// Reads a whole recording: empty when it is good, else the reader's error.
std::string CheckReplay(std::string_view text);

} // namespace Marrowvane

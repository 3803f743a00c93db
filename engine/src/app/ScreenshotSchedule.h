#pragma once

#include "app/FrameScreenshot.h"

#include <cstdint>
#include <vector>

namespace Marrowvane
{

class Renderer;

// The screenshots a run takes at given frames (--screenshot-at), so that one
// run, a replay above all, can check a game at several moments.
class ScreenshotSchedule
{
public:
    explicit ScreenshotSchedule(std::vector<FrameScreenshot> shots = {});

    // After frame number frame (1 for the first) was presented: writes its
    // screenshots. One that cannot be written is reported at once ("Could
    // not write screenshot: PATH") and fails Finish.
    void AfterFrame(std::int64_t frame, const Renderer& renderer);

    // At the end of a run of framesRun frames: false when a screenshot
    // failed or its frame never came (each reported in one error line).
    bool Finish(std::int64_t framesRun) const;

private:
    std::vector<FrameScreenshot> shots; // by frame
    bool failed = false;
};

} // namespace Marrowvane

/*
 * Holds the --screenshot-at requests sorted by frame and writes each frame's shots right after
 * that frame is presented. At the end of the run it reports the shots whose frame never came.
 * AfterFrame records any write failure in failed, and Finish combines that flag with the frames
 * that were missed to give the run's result.
 */
#include "app/ScreenshotSchedule.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "render/Renderer.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace Marrowvane
{

ScreenshotSchedule::ScreenshotSchedule(std::vector<FrameScreenshot> shotList) : shots(std::move(shotList))
{
    // Sorting is what lets AfterFrame binary-search. The stable sort keeps the command-line order
    // among shots of the same frame, so two paths for frame 120 are written in the order given.
    std::stable_sort(shots.begin(), shots.end(),
                     [](const FrameScreenshot& a, const FrameScreenshot& b) { return a.frame < b.frame; });
}

void ScreenshotSchedule::AfterFrame(std::int64_t frame, const Renderer& renderer)
{
    // Finds the first shot for this frame. The loop then writes every shot with the same frame and
    // stops at the first later one; a frame with no shots writes nothing.
    const auto first =
        std::lower_bound(shots.begin(), shots.end(), frame,
                         [](const FrameScreenshot& shot, std::int64_t n) { return shot.frame < n; });
    for (auto shot = first; shot != shots.end() && shot->frame == frame; ++shot)
    {
        // A directory that cannot be created is not reported here: the SaveScreenshot that follows
        // then fails and is reported.
        std::error_code ignored;
        if (shot->path.has_parent_path())
        {
            std::filesystem::create_directories(shot->path.parent_path(), ignored);
        }
        if (!renderer.SaveScreenshot(shot->path))
        {
            LogError("Could not write screenshot: " + PathToUtf8(shot->path));
            failed = true;
        }
    }
}

bool ScreenshotSchedule::Finish(std::int64_t framesRun) const
{
    bool complete = !failed;
    for (const FrameScreenshot& shot : shots)
    {
        // Only frames past the end are listed here; shots that failed to write were already logged
        // by AfterFrame and count only through failed.
        if (shot.frame > framesRun)
        {
            LogError("No screenshot of frame " + std::to_string(shot.frame) + " (" + PathToUtf8(shot.path) +
                     "): the run ended after frame " + std::to_string(framesRun) + ".");
            complete = false;
        }
    }
    return complete;
}

} // namespace Marrowvane

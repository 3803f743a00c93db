#pragma once

#include <cstdint>
#include <filesystem>

namespace Marrowvane
{

// --screenshot-at=FRAME:PATH: the picture of one frame (1 is the first).
struct FrameScreenshot
{
    std::int64_t frame = 0;
    std::filesystem::path path;
    friend bool operator==(const FrameScreenshot&, const FrameScreenshot&) = default;
};

} // namespace Marrowvane

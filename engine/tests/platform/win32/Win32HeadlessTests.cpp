// A headless run on Windows: no window at all, no display needed, the client
// size is the size asked for and frames are taken without being shown. A
// program of its own, since RequestHeadless holds for the whole process.
#include "platform/InputEvents.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

namespace Marrowvane
{
namespace
{

BOOL CALLBACK CountOwnWindows(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) != FALSE)
    {
        ++*reinterpret_cast<int*>(count);
    }
    return TRUE;
}

TEST(Win32Headless, ShowsNoWindowAndKeepsTheAskedSize)
{
    Window::RequestHeadless();
    Window window;
    ASSERT_TRUE(window.Create(640, 360, "Headless"));
    EXPECT_EQ(window.GetHandle(), nullptr);
    int shown = 0;
    EnumWindows(CountOwnWindows, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(window.GetClientSize().width, 640);
    EXPECT_EQ(window.GetClientSize().height, 360);
    std::vector<std::uint32_t> frame(640 * 360, 0xFF123456);
    EXPECT_TRUE(window.ShowSurface(Surface{640, 360, 640 * 4, frame.data()}));
    window.SetTextInput(true);
    EXPECT_TRUE(window.PumpMessages());
    EXPECT_TRUE(FrameInputEvents().Events().empty());
    EXPECT_FALSE(window.IsDisplayLost());
}

} // namespace
} // namespace Marrowvane

// Null binding of the game window: a headless canvas of the asked size.
//
// Binds to: nothing but the close signals (CloseSignals, from the operating
//   system's binding).
// Input: none. No key, mouse, text or pad event ever comes; a --replay run
//   still plays its recorded input, which does not pass through the window.
// Limitations: nothing is shown; ShowSurface takes the frame and lets it go
//   (screenshots are written by the portable code from the frame itself).
//   The client size is the asked size and never changes. RequestHeadless and
//   SetTextInput have no effect: the run is always headless.
// Needs: nothing.
#include "platform/Window.h"

#include "platform/CloseSignals.h"

namespace Marrowvane
{

Window::Window() = default;

Window::~Window() = default;

void Window::RequestHeadless() {}

bool Window::Create(std::int32_t clientWidth, std::int32_t clientHeight, const std::string&)
{
    width = clientWidth;
    height = clientHeight;
    videoStarted = true;
    WatchCloseSignals();
    // No native window: the Window itself stands for it.
    handle = this;
    return true;
}

void Window::SetTextInput(bool) {}

bool Window::IsTextInputOn() const
{
    return false;
}

bool Window::PumpMessages()
{
    if (TakeCloseSignal())
    {
        closeRequested = true;
    }
    return !closeRequested;
}

bool Window::NoteDisplayTrouble()
{
    return false;
}

void* Window::GetHandle() const
{
    return handle;
}

Window::Size Window::GetClientSize() const
{
    if (handle == nullptr)
    {
        return {};
    }
    return {width, height};
}

bool Window::ShowSurface(const Surface& frame)
{
    return handle != nullptr && frame.pixels != nullptr && frame.width > 0 && frame.height > 0;
}

} // namespace Marrowvane

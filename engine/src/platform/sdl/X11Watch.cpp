// Xlib's error paths for the SDL window on X11.
//
// Binds to: Xlib's XSetErrorHandler, XSetIOErrorHandler and
//   XSetIOErrorExitHandler (libX11 1.7 or later), SDL_GetWindowWMInfo.
// Xlib's default handlers print raw error lines and end the process. When
// another client destroys the engine's window (xdotool windowclose), the next
// drawing into it fails with BadWindow or BadDrawable: that is taken as a
// close request. When the connection breaks (the server ends, or kills the
// engine's client), the I/O exit handler returns instead of exiting: Xlib
// then marks the display dead and every later call on it fails quietly, so
// the engine can shut the game down in its own time.
// Limitations: one watched window. Other X errors on the engine's display are
// reported once as a warning and otherwise ignored (SDL checks the results it
// needs).
#include "platform/sdl/X11Watch.h"

#if !defined(MARROWVANE_X11)
// A system without X11 (the build defines MARROWVANE_X11 where it links
// Xlib): there is no X display to watch.
namespace Marrowvane
{
void WatchX11Window(SDL_Window*) {}
void ForgetX11Window() {}
X11Trouble GetX11Trouble()
{
    return X11Trouble::Nothing;
}
} // namespace Marrowvane
#else

#include "core/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <csignal>

#include <string>

namespace Marrowvane
{
namespace
{

Display* watchedDisplay = nullptr;
::Window watchedWindow = 0;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIoErrorHandler = nullptr;
X11Trouble trouble = X11Trouble::Nothing;
bool otherErrorReported = false;

void Note(X11Trouble seen)
{
    if (static_cast<int>(seen) > static_cast<int>(trouble))
    {
        trouble = seen;
    }
}

int OnError(Display* display, XErrorEvent* error)
{
    if (display != watchedDisplay || watchedDisplay == nullptr)
    {
        return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
    }
    const bool windowGone = error->resourceid == watchedWindow &&
                            (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (windowGone)
    {
        Note(X11Trouble::WindowDestroyed);
    }
    else if (trouble == X11Trouble::Nothing && !otherErrorReported)
    {
        otherErrorReported = true;
        LogWarn("The X server reported error " + std::to_string(error->error_code) + " for request " +
                std::to_string(error->request_code) + "; going on.");
    }
    return 0;
}

int OnIoError(Display* display)
{
    if (display != watchedDisplay || watchedDisplay == nullptr)
    {
        return previousIoErrorHandler != nullptr ? previousIoErrorHandler(display) : 0;
    }
    Note(X11Trouble::DisplayLost);
    return 0;
}

void OnIoErrorExit(Display*, void*)
{
    // Returning keeps the process: the display is marked dead.
    Note(X11Trouble::DisplayLost);
}

} // namespace

void WatchX11Window(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
    {
        return;
    }
    // SDL puts its own handlers back when its video system restarts; the
    // ones found are kept for the other displays, unless they are these.
    if (const XErrorHandler previous = XSetErrorHandler(OnError); previous != OnError)
    {
        previousErrorHandler = previous;
    }
    if (const XIOErrorHandler previous = XSetIOErrorHandler(OnIoError); previous != OnIoError)
    {
        previousIoErrorHandler = previous;
    }
    watchedDisplay = info.info.x11.display;
    watchedWindow = info.info.x11.window;
    XSetIOErrorExitHandler(watchedDisplay, OnIoErrorExit, nullptr);
    // When the server closes the connection (it killed the engine's client),
    // Xlib's next write raises SIGPIPE, whose default would end the engine
    // before the I/O handler above is called. Ignored, the write fails with
    // EPIPE and the loss takes the handler's path. The script host still
    // starts with SIGPIPE at its default (ChildProcess resets it).
    std::signal(SIGPIPE, SIG_IGN);
}

void ForgetX11Window()
{
    if (watchedDisplay != nullptr && trouble != X11Trouble::DisplayLost)
    {
        XSync(watchedDisplay, False);
    }
    watchedDisplay = nullptr;
    watchedWindow = 0;
}

X11Trouble GetX11Trouble()
{
    return trouble;
}

} // namespace Marrowvane

#endif // MARROWVANE_X11

#pragma once

struct SDL_Window;

namespace Marrowvane
{

// What Xlib's error paths reported for the engine's window (see X11Watch.cpp).
enum class X11Trouble
{
    Nothing,
    WindowDestroyed, // another client destroyed the window: a close request
    DisplayLost,     // the connection to the X server broke
};

// Takes over Xlib's error and I/O error handling for the display of window,
// when SDL runs it on X11; does nothing for other drivers. Errors of other
// displays in the process go to the handlers that were there before.
void WatchX11Window(SDL_Window* window);

// Takes the errors that destroying the watched window may still bring (one
// that was destroyed already gives BadWindow), then stops watching it. Call
// it after the SDL window is destroyed and before SDL's video system quits,
// which puts Xlib's default handlers back.
void ForgetX11Window();

// The worst trouble seen so far; it stays.
X11Trouble GetX11Trouble();

} // namespace Marrowvane

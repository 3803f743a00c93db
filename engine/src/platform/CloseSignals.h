#pragma once

namespace Marrowvane
{

// Close requests that reach the engine from outside the window: on POSIX the
// signals SIGINT (Ctrl+C), SIGTERM (kill) and SIGHUP (the terminal went away).
// Each is taken as a request to close the window, so that the game gets its
// SHUTDOWN, the screenshot is written and the exit code is 0. The binding
// lives in platform/<binding>/CloseSignals.cpp.

// Starts catching the signals; a second call does nothing.
void WatchCloseSignals();

// A close request has arrived and was not taken yet. Start-up waits read it
// without taking it, so that they can give up at once.
bool IsCloseSignalPending();

// True once for each burst of close requests: reads and clears the request.
bool TakeCloseSignal();

} // namespace Marrowvane

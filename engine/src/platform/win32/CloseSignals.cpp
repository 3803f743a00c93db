// Win32 binding of the close signals: the console's control events.
//
// Binds to: SetConsoleCtrlHandler. Ctrl+C, Ctrl+Break, the console window
// closed, the user logging off and the system shutting down all set one flag,
// the same close request the POSIX binding takes from SIGINT, SIGTERM and
// SIGHUP.
// - The handler runs on a thread Windows starts for it; it only stores to a
//   lock-free atomic flag, and everything else happens on the main thread.
// - For the console's close, logoff and shutdown events Windows ends the
//   process as soon as the handler returns, so the handler then waits (up to
//   kCloseGrace) for the main thread to take the request and finish.
// Limitations: Windows allows about 5 s after a close event (20 s at
// shutdown) before it ends the process anyway; a process started with Ctrl+C
// disabled (CREATE_NEW_PROCESS_GROUP) still gets Ctrl+Break.
#include "platform/CloseSignals.h"

#include <windows.h>

#include <atomic>

namespace Marrowvane
{
namespace
{

std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

bool watching = false;

// How long the handler holds the process for its main thread after a
// console close, logoff or shutdown, within Windows' own limit of about 5 s.
constexpr DWORD kCloseGrace = 4'500; // ms

BOOL WINAPI OnConsoleControl(DWORD event)
{
    switch (event)
    {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: closeRequested.store(true, std::memory_order_relaxed); return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        closeRequested.store(true, std::memory_order_relaxed);
        Sleep(kCloseGrace); // the process ends when this returns
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

void WatchCloseSignals()
{
    if (watching)
    {
        return;
    }
    watching = true;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool IsCloseSignalPending()
{
    return closeRequested.load(std::memory_order_relaxed);
}

bool TakeCloseSignal()
{
    return closeRequested.exchange(false, std::memory_order_relaxed);
}

} // namespace Marrowvane

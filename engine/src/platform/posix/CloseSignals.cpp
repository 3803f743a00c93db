// POSIX binding of the close signals: SIGINT, SIGTERM and SIGHUP set one flag.
//
// Binds to: sigaction.
// - The handler only stores to a lock-free atomic flag; everything else
//   happens on the main thread, which reads the flag while it pumps or waits.
// - SA_RESTART keeps reads and writes going; sleeps and polls still return
//   early on the signal, so a wait notices it within its next step.
// Limitations: a signal that the engine's parent set to be ignored (nohup)
// stays ignored, as the user asked.
#include "platform/CloseSignals.h"

#include <atomic>
#include <csignal>

namespace Marrowvane
{
namespace
{

std::atomic<bool> closeRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

bool watching = false;

extern "C" void OnCloseSignal(int)
{
    closeRequested.store(true, std::memory_order_relaxed);
}

} // namespace

void WatchCloseSignals()
{
    if (watching)
    {
        return;
    }
    watching = true;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    {
        struct sigaction current
        {
        };
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        {
            continue;
        }
        struct sigaction action
        {
        };
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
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

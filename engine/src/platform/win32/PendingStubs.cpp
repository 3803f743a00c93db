// TEMPORARY: stand-ins for the Win32 bindings that are being written beside
// this one (the child process), so that the Windows build links and its
// portable tests run meanwhile. Each one fails the way its real binding fails
// when the system refuses. This whole file goes when those bindings land.
#include "platform/ChildProcess.h"

#include "core/Log.h"

#include <thread>

namespace Marrowvane
{

// --- Child process ------------------------------------------------------

struct ChildProcess::State
{
};

ChildProcess::ChildProcess() : state(std::make_unique<State>()) {}
ChildProcess::~ChildProcess() = default;

ChildStartError ChildProcess::Start(const std::filesystem::path&, const std::vector<std::string>&,
                                    const std::filesystem::path&)
{
    return ChildStartError::Spawn;
}

bool ChildProcess::IsRunning() const
{
    return false;
}

bool ChildProcess::HasInput() const
{
    return false;
}

bool ChildProcess::HasOutput() const
{
    return false;
}

std::ptrdiff_t ChildProcess::WriteSome(std::string_view)
{
    return -1;
}

std::ptrdiff_t ChildProcess::ReadSome(char*, std::size_t)
{
    return -1;
}

void ChildProcess::WaitForIo(std::chrono::nanoseconds timeout, bool)
{
    std::this_thread::sleep_for(timeout);
}

bool ChildProcess::PollExit(ChildExit&)
{
    return false;
}

void ChildProcess::Kill() {}
void ChildProcess::Close() {}
void ChildProcess::EndGroup() {}
void ChildProcess::StopGuard() {}

long ChildProcess::Id() const
{
    return 0;
}

} // namespace Marrowvane

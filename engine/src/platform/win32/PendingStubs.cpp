// TEMPORARY: stand-ins for the Win32 bindings that are being written beside
// this one (the window, image decoding and PNG writing through GDI+, the
// audio sink, the child process), so that the Windows build links and its
// portable tests run meanwhile. The window is always an offscreen one, as a
// headless run's; the others fail the way their real bindings fail when the
// system refuses. This whole file goes when those bindings land.
#include "platform/AudioSink.h"
#include "platform/ChildProcess.h"
#include "platform/ImageCodec.h"
#include "platform/PngWriter.h"
#include "platform/Window.h"

#include "platform/CloseSignals.h"

#include <thread>

namespace Marrowvane
{

// --- Window -------------------------------------------------------------

Window::Window() = default;
Window::~Window() = default;

void Window::RequestHeadless() {}

bool Window::Create(std::int32_t clientWidth, std::int32_t clientHeight, const std::string&)
{
    WatchCloseSignals();
    width = clientWidth;
    height = clientHeight;
    return true;
}

bool Window::PumpMessages()
{
    if (TakeCloseSignal())
    {
        closeRequested = true;
    }
    return !closeRequested;
}

void Window::SetTextInput(bool) {}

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
    return {width, height};
}

bool Window::ShowSurface(const Surface&)
{
    return true;
}

// --- Images -------------------------------------------------------------

bool DecodeImagePixels(const ImageHeader&, std::span<const std::uint8_t>, std::vector<std::uint32_t>&)
{
    return false;
}

bool WritePngFile(const Surface&, const std::filesystem::path&)
{
    return false;
}

// --- Sound --------------------------------------------------------------

std::unique_ptr<AudioSink> OpenDeviceAudioSink(std::string& error)
{
    error = "this Windows build has no audio device binding yet";
    return nullptr;
}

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

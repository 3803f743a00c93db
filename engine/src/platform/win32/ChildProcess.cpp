// Windows binding: the script host's child process and its two pipes.
//
// Binds to: CreatePipe, SetHandleInformation, SetNamedPipeHandleState,
// SearchPathW, CreateProcessW with STARTUPINFOEXW and a handle list,
// CreateJobObjectW, AssignProcessToJobObject, PeekNamedPipe, ReadFile,
// WriteFile, WaitForMultipleObjects, GetExitCodeProcess, TerminateJobObject.
// - Every handle the engine makes starts out not inheritable; only the
//   child's two pipe ends are made inheritable, and the process is created
//   with PROC_THREAD_ATTRIBUTE_HANDLE_LIST naming exactly those two, so the
//   child inherits nothing else of the engine's, whoever made it inheritable.
// - No console window (CREATE_NO_WINDOW); the child's standard output and
//   standard error share the output pipe.
// - The command line is composed from the argument vector by the C runtime's
//   quoting rules (platform/WindowsCommandLine.h) and converted from UTF-8 to
//   UTF-16; paths are UTF-16 throughout.
// - A command line longer than Windows takes (kMaxWindowsCommandLine) is a
//   failed start, like a missing program.
// - A bare program name is looked up in the folders of PATH (with ".exe"
//   added when it has no extension); a relative path with a folder is made
//   absolute against the engine's current directory.
// - The engine's writing end is in PIPE_NOWAIT mode, so a full pipe takes
//   fewer bytes (or none) instead of blocking. The reading end is never read
//   for more than PeekNamedPipe says is waiting.
// - The child is created suspended and put into a job object with
//   JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE before it runs, so everything it
//   starts is in the job too. Kill and PollExit end the whole job; and when
//   the engine ends in any way (a crash, TerminateProcess), the system closes
//   the job's only handle and ends every process in it. No process of the
//   game outlives the engine.
// Limitations: a system that refuses the job (Windows older than 8 running
//   the engine inside another job) runs the child without it; then only the
//   child itself is ended. Pipe readiness cannot be waited on for anonymous
//   pipes: WaitForIo polls in steps of half a millisecond (a high-resolution
//   waitable timer where the system has one) and wakes at once when the
//   child ends.
#include "platform/ChildProcess.h"

#include "platform/WindowsCommandLine.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace Marrowvane
{

struct ChildProcess::State
{
    HANDLE process = nullptr;
    HANDLE job = nullptr;    // holds the child and everything it starts
    HANDLE timer = nullptr;  // WaitForIo's poll step
    HANDLE input = nullptr;  // the engine's writing end of the child's standard input
    HANDLE output = nullptr; // the engine's reading end of the child's standard output and error
    DWORD processId = 0;
    bool inputBroken = false;
    bool outputEnded = false;
};

namespace
{

// Half a millisecond, in the 100 ns units of a relative due time.
constexpr LONGLONG kPollStep = -5000;
// How long Kill waits for a terminated child to be gone.
constexpr DWORD kKillWaitMs = 5000;

void CloseOwned(HANDLE& handle)
{
    if (handle != nullptr)
    {
        ::CloseHandle(handle);
        handle = nullptr;
    }
}

std::wstring Utf8ToWide(std::string_view text)
{
    if (text.empty())
    {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int count = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (count <= 0)
    {
        // Not UTF-8: the system's code page, as the C runtime reads it.
        const int ansiCount = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(ansiCount, 0)), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), ansiCount);
        return wide;
    }
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), count);
    return wide;
}

// Makes a pipe whose ends are not inheritable but for the child's end
// (index childEnd: 0 reads, 1 writes). setupEngineEnd is run on the other.
template <typename Setup>
ChildStartError MakePipe(HANDLE (&ends)[2], int childEnd, ChildStartError makeError,
                         ChildStartError setupError, Setup setupEngineEnd)
{
    ends[0] = ends[1] = nullptr;
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.bInheritHandle = FALSE;
    if (!::CreatePipe(&ends[0], &ends[1], &attributes, 0))
    {
        ends[0] = ends[1] = nullptr;
        return makeError;
    }
    if (!::SetHandleInformation(ends[childEnd], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) ||
        !setupEngineEnd(ends[1 - childEnd]))
    {
        CloseOwned(ends[0]);
        CloseOwned(ends[1]);
        return setupError;
    }
    return ChildStartError::None;
}

bool HasFolder(const std::filesystem::path& path)
{
    return path.has_parent_path() || path.has_root_name() || path.has_root_directory();
}

// The program to create: a bare name found in PATH, a relative path made
// absolute, an absolute path as it is. Empty when a bare name is nowhere.
std::wstring ResolveProgram(const std::filesystem::path& executable)
{
    if (HasFolder(executable))
    {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(executable, error);
        return error ? executable.wstring() : absolute.wstring();
    }
    const DWORD pathSize = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring searchPath(pathSize, L'\0');
    if (pathSize > 0)
    {
        const DWORD written = ::GetEnvironmentVariableW(L"PATH", searchPath.data(), pathSize);
        searchPath.resize(written < pathSize ? written : 0);
    }
    if (searchPath.empty())
    {
        return {};
    }
    const std::wstring name = executable.wstring();
    std::wstring found(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const DWORD length = ::SearchPathW(searchPath.c_str(), name.c_str(), L".exe",
                                           static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0)
        {
            return {};
        }
        if (length < found.size())
        {
            found.resize(length);
            return found;
        }
        found.assign(length, L'\0');
    }
    return {};
}

// The handle list of the child's inheritance: exactly its two pipe ends.
class InheritedHandles
{
public:
    InheritedHandles(HANDLE input, HANDLE output) : handles{input, output}
    {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage.resize(size);
        list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
        if (size == 0 || !::InitializeProcThreadAttributeList(list, 1, 0, &size))
        {
            list = nullptr;
            return;
        }
        if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, sizeof handles,
                                         nullptr, nullptr))
        {
            ::DeleteProcThreadAttributeList(list);
            list = nullptr;
        }
    }
    ~InheritedHandles()
    {
        if (list != nullptr)
        {
            ::DeleteProcThreadAttributeList(list);
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list; }

private:
    HANDLE handles[2];
    std::string storage;
    LPPROC_THREAD_ATTRIBUTE_LIST list = nullptr;
};

// A job that ends its processes when its last handle closes; null when the
// system gives none.
HANDLE MakeKillOnCloseJob()
{
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr)
    {
        return nullptr;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
    {
        ::CloseHandle(job);
        return nullptr;
    }
    return job;
}

} // namespace

ChildProcess::ChildProcess() : state(std::make_unique<State>()) {}

ChildProcess::~ChildProcess()
{
    if (IsRunning())
    {
        Kill();
    }
    Close();
    CloseOwned(state->job);
    CloseOwned(state->timer);
}

ChildStartError ChildProcess::Start(const std::filesystem::path& executable,
                                    const std::vector<std::string>& arguments,
                                    const std::filesystem::path& workingDirectory)
{
    if (state->process != nullptr || state->input != nullptr || state->output != nullptr || arguments.empty())
    {
        return ChildStartError::Spawn;
    }

    HANDLE inputPipe[2];
    HANDLE outputPipe[2];
    const auto noWait = [](HANDLE end)
    {
        DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
        return ::SetNamedPipeHandleState(end, &mode, nullptr, nullptr) != FALSE;
    };
    const auto asIs = [](HANDLE) { return true; };
    if (const auto error =
            MakePipe(inputPipe, 0, ChildStartError::InputPipe, ChildStartError::InputPipeSetup, noWait);
        error != ChildStartError::None)
    {
        return error;
    }
    if (const auto error =
            MakePipe(outputPipe, 1, ChildStartError::OutputPipe, ChildStartError::OutputPipeSetup, asIs);
        error != ChildStartError::None)
    {
        CloseOwned(inputPipe[0]);
        CloseOwned(inputPipe[1]);
        return error;
    }

    const std::wstring program = ResolveProgram(executable);
    std::wstring commandLine = Utf8ToWide(ComposeWindowsCommandLine(arguments));
    const bool fits = commandLine.size() < kMaxWindowsCommandLine;
    const std::wstring directory = workingDirectory.wstring();

    PROCESS_INFORMATION created{};
    bool spawned = false;
    {
        InheritedHandles inherited(inputPipe[0], outputPipe[1]);
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof startup;
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = inputPipe[0];
        startup.StartupInfo.hStdOutput = outputPipe[1];
        startup.StartupInfo.hStdError = outputPipe[1];
        startup.lpAttributeList = inherited.Get();
        // Suspended until it is in the job, so that nothing it starts
        // escapes the job.
        const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                            (inherited.Get() != nullptr ? EXTENDED_STARTUPINFO_PRESENT : 0);
        spawned = fits && !program.empty() && inherited.Get() != nullptr &&
                  ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                                   nullptr, directory.empty() ? nullptr : directory.c_str(),
                                   &startup.StartupInfo, &created) != FALSE;
    }
    // From now on only the child holds its ends.
    CloseOwned(inputPipe[0]);
    CloseOwned(outputPipe[1]);
    if (!spawned)
    {
        CloseOwned(inputPipe[1]);
        CloseOwned(outputPipe[0]);
        return ChildStartError::Spawn;
    }

    if (state->job == nullptr)
    {
        state->job = MakeKillOnCloseJob();
    }
    if (state->job != nullptr && !::AssignProcessToJobObject(state->job, created.hProcess))
    {
        CloseOwned(state->job);
    }
    ::ResumeThread(created.hThread);
    ::CloseHandle(created.hThread);

    state->process = created.hProcess;
    state->processId = created.dwProcessId;
    state->input = inputPipe[1];
    state->output = outputPipe[0];
    state->inputBroken = false;
    state->outputEnded = false;
    return ChildStartError::None;
}

bool ChildProcess::IsRunning() const
{
    return state->process != nullptr;
}

bool ChildProcess::HasInput() const
{
    return state->input != nullptr && !state->inputBroken;
}

bool ChildProcess::HasOutput() const
{
    return state->output != nullptr && !state->outputEnded;
}

std::ptrdiff_t ChildProcess::WriteSome(std::string_view bytes)
{
    if (!HasInput())
    {
        return -1;
    }
    if (bytes.empty())
    {
        return 0;
    }
    // One write of at most 64 KiB: the pipe's quota is smaller, so a
    // non-waiting write takes what fits.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 64 * 1024));
    DWORD written = 0;
    if (::WriteFile(state->input, bytes.data(), size, &written, nullptr))
    {
        return static_cast<std::ptrdiff_t>(written);
    }
    state->inputBroken = true;
    return -1;
}

std::ptrdiff_t ChildProcess::ReadSome(char* buffer, std::size_t capacity)
{
    if (!HasOutput())
    {
        return -1;
    }
    if (capacity == 0)
    {
        return 0;
    }
    DWORD available = 0;
    if (!::PeekNamedPipe(state->output, nullptr, 0, nullptr, &available, nullptr))
    {
        // Broken: every writing end is closed and everything was read.
        state->outputEnded = true;
        return -1;
    }
    if (available == 0)
    {
        return 0;
    }
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>({capacity, available, 1u << 30}));
    DWORD count = 0;
    if (!::ReadFile(state->output, buffer, wanted, &count, nullptr) || count == 0)
    {
        state->outputEnded = true;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(count);
}

void ChildProcess::WaitForIo(std::chrono::nanoseconds timeout, bool wantWrite)
{
    if (timeout.count() <= 0)
    {
        return;
    }
    if (state->timer == nullptr)
    {
        state->timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                TIMER_ALL_ACCESS);
        if (state->timer == nullptr)
        {
            state->timer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        if (HasOutput())
        {
            DWORD available = 0;
            if (!::PeekNamedPipe(state->output, nullptr, 0, nullptr, &available, nullptr) || available > 0)
            {
                return;
            }
        }
        const auto remaining = deadline - std::chrono::steady_clock::now();
        if (remaining.count() <= 0)
        {
            return;
        }
        const LONGLONG remainingUnits = -std::max<LONGLONG>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(remaining).count() / 100, 1);
        LARGE_INTEGER due{};
        due.QuadPart = std::max(kPollStep, remainingUnits);
        HANDLE waits[2];
        DWORD count = 0;
        if (state->process != nullptr)
        {
            waits[count++] = state->process;
        }
        DWORD limitMs = 1;
        if (state->timer != nullptr && ::SetWaitableTimer(state->timer, &due, 0, nullptr, nullptr, FALSE))
        {
            waits[count++] = state->timer;
            limitMs = INFINITE;
        }
        const DWORD woke =
            count == 0 ? (::Sleep(1), WAIT_TIMEOUT) : ::WaitForMultipleObjects(count, waits, FALSE, limitMs);
        if (state->process != nullptr && woke == WAIT_OBJECT_0)
        {
            // The child ended: its last output is there to read now.
            return;
        }
        // A pipe's free space cannot be waited for: the caller tries again.
        if (wantWrite && HasInput())
        {
            return;
        }
    }
}

bool ChildProcess::PollExit(ChildExit& exit)
{
    if (state->process == nullptr || ::WaitForSingleObject(state->process, 0) != WAIT_OBJECT_0)
    {
        return false;
    }
    DWORD code = 0;
    exit = ::GetExitCodeProcess(state->process, &code) ? ChildExit{false, static_cast<int>(code)}
                                                       : ChildExit{false, -1};
    EndGroup();
    CloseOwned(state->process);
    state->processId = 0;
    return true;
}

void ChildProcess::Kill()
{
    if (state->process == nullptr)
    {
        return;
    }
    EndGroup();
    ::TerminateProcess(state->process, 1);
    ::WaitForSingleObject(state->process, kKillWaitMs);
    CloseOwned(state->process);
    state->processId = 0;
}

void ChildProcess::Close()
{
    CloseOwned(state->input);
    CloseOwned(state->output);
    state->inputBroken = false;
    state->outputEnded = false;
}

// Ends every process of the child's job. The job stays for the next child.
void ChildProcess::EndGroup()
{
    if (state->job != nullptr)
    {
        ::TerminateJobObject(state->job, 1);
    }
}

// The job object needs no guard process: the system ends the job's
// processes when the engine's handle to it closes, however the engine ends.
void ChildProcess::StopGuard() {}

long ChildProcess::Id() const
{
    return state->process != nullptr ? static_cast<long>(state->processId) : -1;
}

} // namespace Marrowvane

// POSIX binding: the script host's child process and its two pipes.
//
// Binds to: pipe, fcntl, posix_spawnp with file actions and attributes,
// read/write on non-blocking pipe ends, poll, waitpid, kill; on Linux pipe2,
// ppoll, close_range and prctl in their place or beside them (below).
// - Every descriptor the engine makes is close-on-exec from its creation,
//   and the child closes every descriptor above 2 before it runs
//   (posix_spawn_file_actions_addclosefrom_np), so it inherits none of the
//   engine's, whoever opened them.
// - The child starts with an empty signal mask and SIGPIPE at its default,
//   whatever the engine has set.
// - A write to a child that has gone gives EPIPE, and also SIGPIPE, whose
//   default ends the engine. Each write blocks SIGPIPE for this thread, and
//   takes back a SIGPIPE that the write itself raised before restoring the
//   mask; this works whatever the engine's disposition of SIGPIPE is (a
//   window on X11 ignores it, see sdl/X11Watch.cpp).
// - The child leads a process group of its own, so that whatever it starts
//   (a game may start processes) ends with it: when it is killed, and when it
//   is found to have ended, the whole group is ended, always before the child
//   is reaped (until then no other process can get its group id; the kernel
//   reuses ids soon where pid_max is small). A guard process, forked from the engine before anything else can
//   go wrong, waits on a pipe that only the engine holds; when the engine
//   ends in any way (a crash, SIGKILL), the pipe closes and the guard ends
//   the group. So no process of the game outlives the engine.
// - A process of the game may leave the group (setsid). On Linux the engine
//   is a child subreaper (PR_SET_CHILD_SUBREAPER): such a process, once its
//   parent has ended, becomes the engine's child instead of init's. When the
//   script host ends (shut down, killed, or found ended) the engine ends
//   every child it inherited, and their inherited ones in turn; while the
//   host runs, each inherited child is named to the guard (through its
//   pipe), which ends it too when the engine itself is killed. An inherited
//   child that ends on its own is reaped at that point, not before, so that
//   its id cannot name another process meanwhile.
// Limitations: when the engine is killed, a process that left the group
//   while its parent still runs goes to init with the group's end and is
//   not followed; neither is one that a subreaper of the game's own adopts.
//   Needs posix_spawn_file_actions_addchdir_np (glibc, musl, macOS,
// FreeBSD). The Linux-only calls, each with the POSIX fallback a build for
// another system gets (and a Linux build with -DMARROWVANE_POSIX_ONLY=1):
// - pipe2(O_CLOEXEC) -> pipe, then fcntl(FD_CLOEXEC): a child spawned by
//   another thread in between may inherit the new pipe.
// - posix_spawn_file_actions_addclosefrom_np (glibc 2.34) -> an addclose
//   for each descriptor above 2 that is open without close-on-exec when the
//   child is spawned (one another thread opens meanwhile gets through).
// - prctl(PR_SET_CHILD_SUBREAPER) and /proc/self/task/*/children -> none: a
//   process of the game that leaves the group (setsid) is not followed.
// - close_range in the guard -> close on each descriptor up to the limit.
// - ppoll -> poll, its time-out rounded up to whole milliseconds.
// A child that cannot be killed
// (stuck in the kernel) holds up Kill until it dies. If the engine's SIGCHLD
// is set to SIG_IGN the kernel reaps the child itself and its exit status is
// lost: the child is then reported as having exited with code -1.
#include "platform/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <spawn.h>
#include <string>
#if defined(__linux__) && !defined(MARROWVANE_POSIX_ONLY)
#define MARROWVANE_LINUX_CALLS 1
#include <sys/prctl.h>
#include <sys/syscall.h>
#else
#define MARROWVANE_LINUX_CALLS 0
#endif
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace Marrowvane
{

struct ChildProcess::State
{
    pid_t processId = -1;
    pid_t group = -1;   // the child's process group, ended at Kill and Close
    pid_t guard = -1;   // the guard process of the group
    int guardPipe = -1; // the engine's end of the guard's pipe
    int input = -1;     // the engine's writing end of the child's standard input
    int output = -1;    // the engine's reading end of the child's standard output and error
    bool inputBroken = false;
    bool outputEnded = false;
    std::set<pid_t> named; // inherited processes named to the guard
};

namespace
{

void CloseDescriptor(int& descriptor)
{
    if (descriptor >= 0)
    {
        ::close(descriptor);
        descriptor = -1;
    }
}

// Keeps both ends of a new pipe clear of 0, 1 and 2, so that placing the
// child's ends on its standard streams can never overwrite one of them (an
// engine started with a standard stream closed gets those numbers back).
bool MoveAboveStandardStreams(int (&ends)[2])
{
    for (int& end : ends)
    {
        if (end > 2)
        {
            continue;
        }
        const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, 3);
        if (moved < 0)
        {
            return false;
        }
        ::close(end);
        end = moved;
    }
    return true;
}

// Makes a pipe whose ends are close-on-exec (at once where pipe2 exists).
bool OpenCloseOnExecPipe(int (&ends)[2])
{
#if MARROWVANE_LINUX_CALLS
    return ::pipe2(ends, O_CLOEXEC) == 0;
#else
    if (::pipe(ends) != 0)
    {
        return false;
    }
    if (::fcntl(ends[0], F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) != 0)
    {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    return true;
#endif
}

#if !MARROWVANE_LINUX_CALLS
// One past the highest descriptor the fallbacks below look at.
int DescriptorLimit()
{
    constexpr long kMostDescriptors = 65536;
    const long openMax = ::sysconf(_SC_OPEN_MAX);
    return static_cast<int>(openMax > 0 && openMax < kMostDescriptors ? openMax : kMostDescriptors);
}

// Closes in the child every descriptor above 2 that is open now and not
// close-on-exec (one that another thread opens meanwhile gets through).
bool CloseInheritableDescriptors(posix_spawn_file_actions_t& actions)
{
    const int limit = DescriptorLimit();
    for (int descriptor = 3; descriptor < limit; ++descriptor)
    {
        const int flags = ::fcntl(descriptor, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0 &&
            posix_spawn_file_actions_addclose(&actions, descriptor) != 0)
        {
            return false;
        }
    }
    return true;
}
#endif

bool SetNonBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Makes a pipe whose ends are close-on-exec and above 2; the engine's end
// (index engineEnd) does not block.
ChildStartError MakePipe(int (&ends)[2], int engineEnd, ChildStartError makeError, ChildStartError setupError)
{
    if (!OpenCloseOnExecPipe(ends))
    {
        ends[0] = ends[1] = -1;
        return makeError;
    }
    if (!MoveAboveStandardStreams(ends) || !SetNonBlocking(ends[engineEnd]))
    {
        CloseDescriptor(ends[0]);
        CloseDescriptor(ends[1]);
        return setupError;
    }
    return ChildStartError::None;
}

// The processes every ChildProcess of the engine started (children and
// guards): the engine's own children, never taken for inherited ones.
std::mutex ownLock;
std::set<pid_t>& OwnProcesses()
{
    static std::set<pid_t> own;
    return own;
}

void NoteOwn(pid_t processId, bool own)
{
    const std::lock_guard lock(ownLock);
    if (own)
    {
        OwnProcesses().insert(processId);
    }
    else
    {
        OwnProcesses().erase(processId);
    }
}

// The engine's children that no ChildProcess started: the processes it
// inherited as a subreaper (their parents ended).
std::set<pid_t> InheritedChildren()
{
    std::set<pid_t> children;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
    {
        return children;
    }
    while (const dirent* task = ::readdir(tasks))
    {
        if (task->d_name[0] == '.')
        {
            continue;
        }
        const std::string path = std::string("/proc/self/task/") + task->d_name + "/children";
        const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
        {
            continue;
        }
        std::string text;
        char buffer[4096];
        for (ssize_t count; (count = ::read(file, buffer, sizeof buffer)) > 0;)
        {
            text.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(file);
        for (std::size_t at = 0; at < text.size();)
        {
            char* end = nullptr;
            const long id = std::strtol(text.c_str() + at, &end, 10);
            if (end == text.c_str() + at)
            {
                break;
            }
            if (id > 0)
            {
                children.insert(static_cast<pid_t>(id));
            }
            at = static_cast<std::size_t>(end - text.c_str());
        }
    }
    ::closedir(tasks);
    const std::lock_guard lock(ownLock);
    for (const pid_t own : OwnProcesses())
    {
        children.erase(own);
    }
    return children;
}

// Ends and reaps every inherited child, and what each leaves behind, until
// none is left (at most kRounds rounds: a process that forks as fast as it
// is ended cannot hold the engine).
void EndInheritedChildren()
{
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds; ++round)
    {
        const std::set<pid_t> inherited = InheritedChildren();
        if (inherited.empty())
        {
            return;
        }
        for (const pid_t processId : inherited)
        {
            ::kill(processId, SIGKILL);
        }
        for (const pid_t processId : inherited)
        {
            int status = 0;
            while (::waitpid(processId, &status, 0) < 0 && errno == EINTR)
            {
            }
        }
    }
}

// Makes the engine the subreaper of what its children start, once.
void BecomeSubreaper()
{
#if MARROWVANE_LINUX_CALLS
    static std::once_flag once;
    std::call_once(once, [] { ::prctl(PR_SET_CHILD_SUBREAPER, 1UL, 0UL, 0UL, 0UL); });
#endif
}

void ReapWithoutInterruption(pid_t processId)
{
    int status = 0;
    while (::waitpid(processId, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// The most inherited processes the guard is told of; further ones are ended
// at shutdown only.
constexpr std::size_t kMaxGuardedInherited = 1024;

// Forks the guard of group: a process that waits until the engine's end of
// its pipe closes (the engine closed it, or the engine ended), then ends the
// group. Between fork and exit it makes only async-signal-safe calls. The
// pipe's writing end is close-on-exec, so no child of the engine holds it.
// False when the guard could not be made; the group is then ended by Close
// alone.
bool StartGuard(pid_t group, pid_t& guard, int& guardPipe)
{
    int ends[2];
    if (!OpenCloseOnExecPipe(ends))
    {
        return false;
    }
#if !MARROWVANE_LINUX_CALLS
    // The descriptors the guard closes, known before the fork (sysconf is
    // not async-signal-safe).
    const int descriptorLimit = DescriptorLimit();
#endif
    const pid_t processId = ::fork();
    if (processId == 0)
    {
        // Ctrl+C and a closed terminal reach the engine's whole process
        // group; the guard stays until the engine is gone.
        struct sigaction ignore
        {
        };
        ignore.sa_handler = SIG_IGN;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        {
            ::sigaction(signal, &ignore, nullptr);
        }
        ::dup2(ends[0], STDIN_FILENO);
#if MARROWVANE_LINUX_CALLS
        ::syscall(SYS_close_range, 1U, ~0U, 0U);
#else
        for (int descriptor = 1; descriptor < descriptorLimit; ++descriptor)
        {
            ::close(descriptor);
        }
#endif
        // The engine names the processes it inherits, one pid_t each (whole
        // values: each is one write below the pipe's atomic size); a 0 stands
        // the guard down, since the engine has ended them itself. The end of
        // the pipe is the engine's.
        static pid_t inherited[kMaxGuardedInherited];
        std::size_t count = 0;
        for (;;)
        {
            pid_t discard = -1;
            pid_t* const into = count < kMaxGuardedInherited ? inherited + count : &discard;
            const std::size_t room = count < kMaxGuardedInherited ? kMaxGuardedInherited - count : 1;
            const ssize_t read = ::read(STDIN_FILENO, into, room * sizeof(pid_t));
            if (read < 0 && errno == EINTR)
            {
                continue;
            }
            if (read <= 0)
            {
                break;
            }
            const std::size_t values = static_cast<std::size_t>(read) / sizeof(pid_t);
            for (std::size_t i = 0; i < values; ++i)
            {
                if (into[i] == 0)
                {
                    ::_exit(0);
                }
            }
            count += into == &discard ? 0 : values;
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            ::kill(inherited[i], SIGKILL);
        }
        ::kill(-group, SIGKILL);
        ::_exit(0);
    }
    ::close(ends[0]);
    if (processId < 0)
    {
        ::close(ends[1]);
        return false;
    }
    guard = processId;
    guardPipe = ends[1];
    return true;
}

ChildExit ToChildExit(int status)
{
    if (WIFSIGNALED(status))
    {
        return ChildExit{true, WTERMSIG(status)};
    }
    return ChildExit{false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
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
}

ChildStartError ChildProcess::Start(const std::filesystem::path& executable,
                                    const std::vector<std::string>& arguments,
                                    const std::filesystem::path& workingDirectory)
{
    if (state->processId > 0 || state->input >= 0 || state->output >= 0 || arguments.empty())
    {
        return ChildStartError::Spawn;
    }

    int inputPipe[2];
    int outputPipe[2];
    if (const auto error =
            MakePipe(inputPipe, 1, ChildStartError::InputPipe, ChildStartError::InputPipeSetup);
        error != ChildStartError::None)
    {
        return error;
    }
    if (const auto error =
            MakePipe(outputPipe, 0, ChildStartError::OutputPipe, ChildStartError::OutputPipeSetup);
        error != ChildStartError::None)
    {
        CloseDescriptor(inputPipe[0]);
        CloseDescriptor(inputPipe[1]);
        return error;
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    bool ready = posix_spawn_file_actions_init(&actions) == 0;
    const bool haveActions = ready;
    ready = ready && posix_spawnattr_init(&attributes) == 0;
    const bool haveAttributes = ready;

    // dup2 clears close-on-exec on the copies; everything else closes.
    ready = ready && posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO) == 0;
    ready = ready && posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO) == 0;
    ready = ready && posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDERR_FILENO) == 0;
#if MARROWVANE_LINUX_CALLS
    ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#else
    ready = ready && CloseInheritableDescriptors(actions);
#endif
    ready = ready && posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str()) == 0;

    sigset_t emptyMask;
    sigset_t defaultSignals;
    sigemptyset(&emptyMask);
    sigemptyset(&defaultSignals);
    sigaddset(&defaultSignals, SIGPIPE);
    ready = ready && posix_spawnattr_setsigmask(&attributes, &emptyMask) == 0;
    ready = ready && posix_spawnattr_setsigdefault(&attributes, &defaultSignals) == 0;
    // Group 0: a new group led by the child.
    ready = ready && posix_spawnattr_setpgroup(&attributes, 0) == 0;
    ready = ready && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                               POSIX_SPAWN_SETPGROUP) == 0;

    // The child changes its directory before it runs the program: a relative
    // path with a folder is made absolute here, against the engine's own.
    std::filesystem::path program = executable;
    if (executable.is_relative() && executable.has_parent_path())
    {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(executable, error);
        if (!error)
        {
            program = std::move(absolute);
        }
    }

    pid_t processId = -1;
    // posix_spawnp reports a failed exec (missing file, no permission) here.
    const bool spawned = ready && ::posix_spawnp(&processId, program.c_str(), &actions, &attributes,
                                                 argv.data(), environ) == 0;

    if (haveAttributes)
    {
        posix_spawnattr_destroy(&attributes);
    }
    if (haveActions)
    {
        posix_spawn_file_actions_destroy(&actions);
    }
    // From now on only the child holds its ends.
    CloseDescriptor(inputPipe[0]);
    CloseDescriptor(outputPipe[1]);
    if (!spawned)
    {
        CloseDescriptor(inputPipe[1]);
        CloseDescriptor(outputPipe[0]);
        return ChildStartError::Spawn;
    }
    BecomeSubreaper();
    state->processId = processId;
    state->group = processId;
    NoteOwn(processId, true);
    if (StartGuard(processId, state->guard, state->guardPipe))
    {
        NoteOwn(state->guard, true);
    }
    state->input = inputPipe[1];
    state->output = outputPipe[0];
    state->inputBroken = false;
    state->outputEnded = false;
    return ChildStartError::None;
}

bool ChildProcess::IsRunning() const
{
    return state->processId > 0;
}

bool ChildProcess::HasInput() const
{
    return state->input >= 0 && !state->inputBroken;
}

bool ChildProcess::HasOutput() const
{
    return state->output >= 0 && !state->outputEnded;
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
    sigset_t pipeSignal;
    sigset_t previousMask;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

    ssize_t written = 0;
    do
    {
        written = ::write(state->input, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    const int writeError = errno;

    if (written < 0 && writeError == EPIPE && !alreadyPending)
    {
        // Take back the SIGPIPE this write raised, so that it is not
        // delivered when the mask is restored.
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR)
        {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);

    if (written >= 0)
    {
        return written;
    }
    if (writeError == EAGAIN || writeError == EWOULDBLOCK)
    {
        return 0;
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
    for (;;)
    {
        const ssize_t count = ::read(state->output, buffer, capacity);
        if (count > 0)
        {
            return count;
        }
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            return 0;
        }
        state->outputEnded = true;
        return -1;
    }
}

void ChildProcess::WaitForIo(std::chrono::nanoseconds timeout, bool wantWrite)
{
    if (timeout.count() <= 0)
    {
        return;
    }
    pollfd waits[2];
    nfds_t count = 0;
    if (HasOutput())
    {
        waits[count++] = pollfd{state->output, POLLIN, 0};
    }
    if (wantWrite && HasInput())
    {
        waits[count++] = pollfd{state->input, POLLOUT, 0};
    }
    // An interrupted wait just returns early; callers loop on the clock.
#if MARROWVANE_LINUX_CALLS
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const timespec limit{static_cast<time_t>(seconds.count()),
                         static_cast<long>((timeout - seconds).count())};
    ::ppoll(waits, count, &limit, nullptr);
#else
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    ::poll(waits, count,
           static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, std::numeric_limits<int>::max())));
#endif
}

bool ChildProcess::PollExit(ChildExit& exit)
{
    if (state->processId <= 0)
    {
        return false;
    }
    // Looked at without reaping: while the child is a zombie its id, and so
    // its group's, cannot be given to another process.
    siginfo_t info{};
    int result = 0;
    do
    {
        result = ::waitid(P_PID, static_cast<id_t>(state->processId), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    if (result == 0 && info.si_pid == 0)
    {
        NameInheritedToGuard();
        return false;
    }
    if (result < 0)
    {
        // Reaped by the system already (SIGCHLD ignored): its group id may
        // be another's by now, so it is left alone.
        state->group = -1;
        exit = ChildExit{false, -1};
    }
    else
    {
        EndGroup();
        int status = 0;
        while (::waitpid(state->processId, &status, 0) < 0 && errno == EINTR)
        {
        }
        exit = ToChildExit(status);
    }
    NoteOwn(state->processId, false);
    state->processId = -1;
    EndInheritedChildren();
    StopGuard();
    return true;
}

void ChildProcess::Kill()
{
    if (state->processId <= 0)
    {
        return;
    }
    EndGroup();
    ReapWithoutInterruption(state->processId);
    NoteOwn(state->processId, false);
    state->processId = -1;
    EndInheritedChildren();
    StopGuard();
}

void ChildProcess::Close()
{
    CloseDescriptor(state->input);
    CloseDescriptor(state->output);
    state->inputBroken = false;
    state->outputEnded = false;
}

// Only while the child is not reaped: its group id is still its own.
void ChildProcess::EndGroup()
{
    if (state->group > 0)
    {
        ::kill(-state->group, SIGKILL);
        state->group = -1;
    }
}

// Once the child is reaped the guard has nothing left to guard, and its
// group id may soon name another process's group: it is stood down.
void ChildProcess::StopGuard()
{
    if (state->guard > 0)
    {
        // Stood down: the group and what the engine inherited were ended
        // here, and their ids may soon name other processes.
        if (state->guardPipe >= 0)
        {
            const pid_t standDown = 0;
            [[maybe_unused]] const ssize_t written = ::write(state->guardPipe, &standDown, sizeof standDown);
        }
        CloseDescriptor(state->guardPipe);
        ReapWithoutInterruption(state->guard);
        NoteOwn(state->guard, false);
        state->guard = -1;
    }
    state->named.clear();
}

// Names each inherited child not named yet to the guard.
void ChildProcess::NameInheritedToGuard()
{
    if (state->guardPipe < 0)
    {
        return;
    }
    for (const pid_t processId : InheritedChildren())
    {
        if (state->named.size() < kMaxGuardedInherited && state->named.insert(processId).second)
        {
            // A full pipe (a guard that stopped reading) drops the name.
            const int flags = ::fcntl(state->guardPipe, F_GETFL);
            ::fcntl(state->guardPipe, F_SETFL, flags | O_NONBLOCK);
            [[maybe_unused]] const ssize_t written = ::write(state->guardPipe, &processId, sizeof processId);
        }
    }
}

long ChildProcess::Id() const
{
    return static_cast<long>(state->processId);
}

} // namespace Marrowvane

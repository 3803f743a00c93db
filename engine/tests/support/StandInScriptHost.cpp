// The stand-in script host for tests and benchmarks. Knobs and records are
// described in StandInScriptHost.h. Plain POSIX, unbuffered reads and
// writes, no dependency on the engine. It builds for Windows too (mingw-w64),
// where the POSIX-only knobs and records take their nearest Windows form,
// noted where they differ.
#include "support/StandInScriptHost.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <direct.h>
#include <io.h>
// Windows: no descriptor passes to another program anyway, and every file
// the stand-in writes or reads is bytes, without CR added before LF.
#define O_CLOEXEC _O_BINARY
#else
#include <dirent.h>
#endif

namespace
{

using namespace Marrowvane;

// The fallback is used only when the variable is unset; a variable that is set but empty gives an
// empty string.
std::string Knob(const char* name, const char* fallback = "")
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

long KnobNumber(const char* name, long fallback)
{
    const std::string text = Knob(name);
    // An unset or empty variable gives the fallback; text that is not a number gives 0.
    return text.empty() ? fallback : std::strtol(text.c_str(), nullptr, 10);
}

void SleepMs(long milliseconds)
{
    // nanosleep writes the time still left back into duration, so after an interruption the loop
    // sleeps only the remainder. For example, 1500 ms is split into {1 s, 500000000 ns}.
    timespec duration{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&duration, &duration) != 0 && errno == EINTR)
    {
    }
}

[[noreturn]] void WaitToBeKilled()
{
    for (;;)
    {
#ifdef _WIN32
        ::Sleep(INFINITE);
#else
        // pause returns after any signal that is caught, so the loop keeps the process waiting
        // until a signal ends it.
        pause();
#endif
    }
}

// A write interrupted by a signal is retried, and partial writes continue where they stopped. An
// error or a zero-byte write returns false, which is what lets Flood stop once its reader is gone.
bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Stays empty when no record folder is given, and every record write then does nothing. Record
// sets it once, at start.
std::string recordDir;
// Stays −1 until Record opens the received file, and also when that open fails; lines are then not
// recorded.
int receivedFile = -1;

void WriteRecord(const char* name, std::string_view content)
{
    if (recordDir.empty())
    {
        return;
    }
    const std::string path = recordDir + "/" + name;
    // Each record replaces the previous contents; if the file cannot be opened, the record is
    // skipped.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0)
    {
        WriteAll(file, content);
        close(file);
    }
}

void RecordEvent(std::string_view event)
{
    if (recordDir.empty())
    {
        return;
    }
    const std::string path = recordDir + "/" + StandIn::kEventsFile;
    // Opened in append mode for each event, so events pile up across runs that share the record
    // folder.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file >= 0)
    {
        WriteAll(file, std::string(event) + "\n");
        close(file);
    }
}

#ifdef _WIN32
std::string Utf8(const wchar_t* text)
{
    const int count = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // count includes the terminating NUL, which pop_back removes. If the conversion fails, count
    // is 0, and the single placeholder character is removed to leave an empty string.
    std::string utf8(static_cast<std::size_t>(count > 0 ? count : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), count, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// Windows: the count of handles the process holds at start (a child that
// inherited more than its standard streams holds more than a fresh one).
std::string ListOpenDescriptors()
{
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return "handles " + std::to_string(count) + "\n";
}

// Windows has no signals to inherit.
std::string DescribeSignals()
{
    return "SIGPIPE default\nmask empty\n";
}
#else
// The descriptors open when the program starts, before it opens any.
std::string ListOpenDescriptors()
{
    std::string list;
    DIR* directory = opendir("/proc/self/fd");
    if (directory == nullptr)
    {
        return list;
    }
    // The descriptor opendir is using is left out, so only descriptors inherited at start are
    // listed. The set sorts them by number.
    const int own = dirfd(directory);
    std::set<int> descriptors;
    while (const dirent* entry = readdir(directory))
    {
        if (entry->d_name[0] == '.')
        {
            continue;
        }
        const int descriptor = std::atoi(entry->d_name);
        if (descriptor != own)
        {
            descriptors.insert(descriptor);
        }
    }
    closedir(directory);
    for (const int descriptor : descriptors)
    {
        list += std::to_string(descriptor) + "\n";
    }
    return list;
}

std::string DescribeSignals()
{
    std::string text;
    struct sigaction current;
    // Passing null as the new action or new set only reads the current state.
    sigaction(SIGPIPE, nullptr, &current);
    text += current.sa_handler == SIG_IGN ? "SIGPIPE ignored\n" : "SIGPIPE default\n";
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    bool empty = true;
    for (int signal = 1; signal < NSIG; ++signal)
    {
        if (sigismember(&mask, signal) == 1)
        {
            empty = false;
        }
    }
    text += empty ? "mask empty\n" : "mask not empty\n";
    return text;
}
#endif

void Record(int argc, char** argv)
{
    recordDir = Knob(StandIn::kRecordDir);
    if (recordDir.empty())
    {
        return;
    }
    const std::string descriptors = ListOpenDescriptors();
#ifdef _WIN32
    _mkdir(recordDir.c_str());
    // The arguments and the folder in UTF-8, from their UTF-16 originals.
    int wideCount = 0;
    // On Windows the arguments are rebuilt from the UTF-16 command line, and argc and argv are not
    // used.
    wchar_t** wideArguments = ::CommandLineToArgvW(::GetCommandLineW(), &wideCount);
    std::string arguments;
    for (int i = 0; wideArguments != nullptr && i < wideCount; ++i)
    {
        arguments += Utf8(wideArguments[i]);
        arguments += '\0';
    }
    ::LocalFree(wideArguments);
    static_cast<void>(argc);
    static_cast<void>(argv);
    std::vector<wchar_t> cwd(32768);
    const std::string currentDirectory =
        ::GetCurrentDirectoryW(static_cast<DWORD>(cwd.size()), cwd.data()) > 0 ? Utf8(cwd.data()) : "";
    const std::string processId = std::to_string(::GetCurrentProcessId());
#else
    mkdir(recordDir.c_str(), 0755);
    // Each argument is followed by a NUL, which is how RecordedArguments splits them.
    std::string arguments;
    for (int i = 0; i < argc; ++i)
    {
        arguments += argv[i];
        arguments += '\0';
    }
    std::vector<char> cwd(4096);
    const std::string currentDirectory = getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : "";
    const std::string processId = std::to_string(getpid());
#endif
    WriteRecord(StandIn::kFdsFile, descriptors);
    WriteRecord(StandIn::kArgvFile, arguments);
    if (!currentDirectory.empty())
    {
        WriteRecord(StandIn::kCwdFile, currentDirectory);
    }
    WriteRecord(StandIn::kPidFile, processId);
    WriteRecord(StandIn::kSignalsFile, DescribeSignals());
    const std::string received = recordDir + "/" + StandIn::kReceivedFile;
    // Opened once and kept open for the whole run; the main loop appends every line it receives.
    receivedFile = open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
}

// The exit text is written first, then the exit signal is raised, and then the process ends with
// the exit code. The signal is reset to its default action first. If that default does not end the
// process, control falls through to _exit.
[[noreturn]] void End()
{
    const std::string text = Knob(StandIn::kExitText);
    if (!text.empty())
    {
        WriteAll(STDOUT_FILENO, text);
    }
    const long signal = KnobNumber(StandIn::kExitSignal, 0);
#ifdef _WIN32
    // Windows: an end by a signal is an end by TerminateProcess with the
    // signal's number as the code.
    if (signal > 0)
    {
        ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(signal));
    }
#else
    if (signal > 0)
    {
        std::signal(static_cast<int>(signal), SIG_DFL);
        raise(static_cast<int>(signal));
    }
#endif
    _exit(static_cast<int>(KnobNumber(StandIn::kExitCode, 0)));
}

[[noreturn]] void Flood()
{
    // The block is at least 16384 bytes long and made of whole lines. It is written over and over,
    // and the process ends with code 0 only when a write fails.
    const std::string line = Knob(StandIn::kFloodLine, "LOG|Info|flood") + "\n";
    std::string block;
    while (block.size() < 16384)
    {
        block += line;
    }
    for (;;)
    {
        if (!WriteAll(STDOUT_FILENO, block))
        {
            _exit(0);
        }
    }
}

std::string ReadAll(int file)
{
    std::string content;
    char buffer[65536];
    ssize_t count = 0;
    // Reads to end of file; if a read fails, whatever was read so far is returned.
    while ((count = read(file, buffer, sizeof buffer)) > 0)
    {
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

std::string ReadFile(const std::string& path)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
    {
        return {};
    }
    std::string content = ReadAll(file);
    close(file);
    return content;
}

// Example: "3,5,9" gives {3, 5, 9}. Parsing stops at the first text that is not a number, and
// empty text gives an empty set.
std::set<long> NumberList(const std::string& text)
{
    std::set<long> numbers;
    const char* p = text.c_str();
    while (*p != '\0')
    {
        char* end = nullptr;
        const long number = std::strtol(p, &end, 10);
        if (end == p)
        {
            break;
        }
        numbers.insert(number);
        p = *end == ',' ? end + 1 : end;
    }
    return numbers;
}

// "frame:<n>" gives n; anything else 0.
long FrameOf(const std::string& knob)
{
    // rfind at position 0 is a prefix test. A result of 0 never matches a frame, because frames
    // are counted from 1.
    return knob.rfind("frame:", 0) == 0 ? std::strtol(knob.c_str() + 6, nullptr, 10) : 0;
}

} // namespace

#ifdef _WIN32
// The grandchild: this program again, told by its environment to sleep,
// holding the inherited pipe ends as its standard streams.
long StartGrandchild()
{
    ::SetEnvironmentVariableW(L"MARROWVANE_STAND_IN_IS_GRANDCHILD", L"1");
    // The marker variable is set in this process, so the child inherits it and is caught by the
    // check at the top of main.
    wchar_t self[32768];
    if (::GetModuleFileNameW(nullptr, self, 32768) == 0)
    {
        return -1;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION created{};
    std::wstring commandLine = L"grandchild";
    // Handles are inherited, so the child holds the same standard streams. If the start fails, −1
    // is returned and written to the record as it is.
    if (!::CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &created))
    {
        return -1;
    }
    ::CloseHandle(created.hThread);
    ::CloseHandle(created.hProcess);
    return static_cast<long>(created.dwProcessId);
}
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Checked before Record, so the grandchild leaves no records behind.
    if (std::getenv("MARROWVANE_STAND_IN_IS_GRANDCHILD") != nullptr)
    {
        WaitToBeKilled();
    }
    // Bytes as they are: no CR added before LF, none taken away.
    _setmode(STDIN_FILENO, _O_BINARY);
    _setmode(STDOUT_FILENO, _O_BINARY);
    _setmode(STDERR_FILENO, _O_BINARY);
#endif
    // Recording happens before any knob acts, so a run that ends early still leaves its arguments,
    // process id and descriptors.
    Record(argc, argv);

    const std::string exitAt = Knob(StandIn::kExitAt);
    const std::string flood = Knob(StandIn::kFlood);
    const bool ignoreShutdown = !Knob(StandIn::kIgnoreShutdown).empty();
#ifdef _WIN32
    if (!Knob(StandIn::kGrandchild).empty())
    {
        WriteRecord(StandIn::kGrandchildFile, std::to_string(StartGrandchild()));
    }
#else
    if (ignoreShutdown)
    {
        // With SIGTERM ignored, a stop has to come from a signal that cannot be ignored.
        std::signal(SIGTERM, SIG_IGN);
    }

    if (const std::string grandchildKnob = Knob(StandIn::kGrandchild); grandchildKnob == "orphan")
    {
        // A process that leaves the group and whose parent ends at once.
        int ends[2];
        // The middle process starts a new session, forks the grandchild and exits at once. Only it
        // knows the grandchild's pid, so the pid travels back through the pipe.
        if (pipe(ends) == 0 && fork() == 0)
        {
            setsid();
            const pid_t grandchild = fork();
            if (grandchild == 0)
            {
                // The grandchild closes both pipe ends, so the read below reaches end of file once
                // the middle process exits.
                close(ends[0]);
                close(ends[1]);
                WaitToBeKilled();
            }
            WriteAll(ends[1], std::to_string(grandchild));
            _exit(0);
        }
        // The parent must close its own write end; otherwise ReadAll would never see end of file.
        close(ends[1]);
        WriteRecord(StandIn::kGrandchildFile, ReadAll(ends[0]));
        close(ends[0]);
    }
    else if (!grandchildKnob.empty())
    {
        // For any other non-empty value, the grandchild stays in the group unless the value is
        // "setsid". If the fork fails, −1 is recorded.
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            if (grandchildKnob == "setsid")
            {
                setsid(); // out of the group and the session
            }
            WaitToBeKilled(); // holding the inherited pipes
        }
        WriteRecord(StandIn::kGrandchildFile, std::to_string(grandchild));
    }
#endif

    const std::string errorText = Knob(StandIn::kStderr);
    if (!errorText.empty())
    {
        WriteAll(STDERR_FILENO, errorText + "\n");
    }
    const long longLine = KnobNumber(StandIn::kLongLine, 0);
    if (longLine > 0)
    {
        WriteAll(STDOUT_FILENO, std::string(static_cast<std::size_t>(longLine), 'x') + "\n");
    }
    // A run that ends before READY still writes its standard-error text and its long line first.
    if (exitAt == "before-ready")
    {
        End();
    }
    if (flood == "before-ready")
    {
        Flood();
    }
    std::string extensions = Knob(StandIn::kExtensions);
    // The first extensions apply only when the start marker is missing or empty, which makes this
    // the first start in the record folder. The marker is written then, so later starts use the
    // normal extensions knob.
    if (const std::string first = Knob(StandIn::kFirstExtensions); !first.empty() && !recordDir.empty())
    {
        const std::string marker = recordDir + "/" + StandIn::kFirstStartFile;
        if (ReadFile(marker).empty())
        {
            WriteRecord(StandIn::kFirstStartFile, "started\n");
            extensions = first;
        }
    }
    if (!extensions.empty())
    {
        WriteAll(STDOUT_FILENO, "EXTENSIONS|" + extensions + "\n");
    }
    SleepMs(KnobNumber(StandIn::kReadyDelayMs, 0));
    // Any value other than the three below sends no READY at all.
    const std::string ready = Knob(StandIn::kReady, "normal");
    if (ready == "normal")
    {
        WriteAll(STDOUT_FILENO, "READY\n");
    }
    else if (ready == "crlf")
    {
        WriteAll(STDOUT_FILENO, "READY\r\n");
    }
    else if (ready == "no-newline")
    {
        WriteAll(STDOUT_FILENO, "READY");
    }
    if (flood == "after-ready")
    {
        Flood();
    }
    if (!Knob(StandIn::kNoRead).empty())
    {
        WaitToBeKilled();
    }
    if (!Knob(StandIn::kCloseInput).empty())
    {
        close(STDIN_FILENO);
        WaitToBeKilled();
    }

    const bool noStarted = !Knob(StandIn::kNoStarted).empty();
    const long exitFrame = FrameOf(exitAt);
    const long floodFrame = FrameOf(flood);
    const long closeOutputFrame = FrameOf(Knob(StandIn::kCloseOutput));
    const long stopFrame = FrameOf(Knob(StandIn::kStopAt));
    const std::set<long> skipEndFrame = NumberList(Knob(StandIn::kSkipEndFrame));
    const std::string delayFrame = Knob(StandIn::kDelayFrame);
    // Example: "5:200" delays frame 5 by 200 ms. Without a colon the delay is 0; an empty knob
    // gives frame 0, which never matches.
    const long delayedFrame = std::strtol(delayFrame.c_str(), nullptr, 10);
    const std::size_t delayColon = delayFrame.find(':');
    const long frameDelayMs =
        delayColon == std::string::npos ? 0 : std::strtol(delayFrame.c_str() + delayColon + 1, nullptr, 10);
    const std::string answerFile = Knob(StandIn::kAnswerFile);
    // The answer file is read once and sent for every frame; END_FRAME is appended unless the
    // frame is in the skip list.
    const std::string answer = answerFile.empty() ? std::string() : ReadFile(answerFile);
    const std::string answerWithEnd = answer + "END_FRAME\n";

    long frame = 0;
    std::string pending;
    std::vector<char> buffer(65536);
    for (;;)
    {
        const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        // End of input or a read error records "end of input". The process exits unless shutdown
        // is ignored, in which case it waits to be killed.
        if (count <= 0)
        {
            RecordEvent("end of input");
            if (ignoreShutdown)
            {
                WaitToBeKilled();
            }
            _exit(0);
        }
        pending.append(buffer.data(), static_cast<std::size_t>(count));
        std::size_t start = 0;
        // Only complete lines are handled; a partial line stays in pending until the rest arrives.
        for (std::size_t lineFeed; (lineFeed = pending.find('\n', start)) != std::string::npos;
             start = lineFeed + 1)
        {
            // The view leaves out the LF but keeps any CR, so "START\r" matches none of the
            // commands.
            const std::string_view line(pending.data() + start, lineFeed - start);
            if (receivedFile >= 0)
            {
                // The received record keeps each line's LF.
                WriteAll(receivedFile, std::string_view(pending.data() + start, lineFeed - start + 1));
            }
            if (line == "START")
            {
                if (exitAt == "start")
                {
                    End();
                }
                if (!noStarted)
                {
                    WriteAll(STDOUT_FILENO, "STARTED\n");
                }
            }
            else if (line.rfind("FRAME|", 0) == 0)
            {
                // Frames are counted from 1, and the checks run in this order: exit, flood, stop,
                // close output, delay, answer.
                ++frame;
                if (frame == exitFrame)
                {
                    End();
                }
                if (frame == floodFrame)
                {
                    Flood();
                }
                if (frame == stopFrame)
                {
#ifdef _WIN32
                    ::SuspendThread(::GetCurrentThread());
#else
                    raise(SIGSTOP);
#endif
                    // Once resumed, the stopped frame gets no answer.
                    continue;
                }
                if (frame == closeOutputFrame)
                {
                    close(STDOUT_FILENO);
                    close(STDERR_FILENO);
                }
                // From the closing frame on, no frame is answered.
                if (frame >= closeOutputFrame && closeOutputFrame > 0)
                {
                    continue;
                }
                if (frame == delayedFrame)
                {
                    SleepMs(frameDelayMs);
                }
                // A frame in the skip list gets the answer without END_FRAME.
                WriteAll(STDOUT_FILENO, skipEndFrame.count(frame) ? answer : answerWithEnd);
            }
            else if (line == "SHUTDOWN")
            {
                if (ignoreShutdown)
                {
                    // A SHUTDOWN that is ignored does nothing, and end of input then leads to
                    // waiting rather than exiting, so only a kill ends the process.
                    continue;
                }
                SleepMs(KnobNumber(StandIn::kShutdownDelayMs, 0));
                RecordEvent("shutdown");
                _exit(0);
            }
        }
        // Consumed lines are dropped, and any partial tail stays for the next read.
        pending.erase(0, start);
    }
}

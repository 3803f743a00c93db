// The Windows child process with the stand-in script host built for
// Windows: arguments, folders, handles, exit codes, the pipes' limits, and
// the job that ends whatever the child starts.
#include "platform/ChildProcess.h"

#include "core/FileSystem.h"
#include "platform/WindowsCommandLine.h"
#include "support/StandInScriptHost.h"
#include "windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using namespace std::chrono_literals;
using Testing::ProcessEnds;
using Testing::ReadWhole;
using Testing::ScopedWideEnvironment;
using Testing::Wide;
using Testing::WideTemporaryDirectory;

namespace fs = std::filesystem;

const fs::path kStandIn = PathFromUtf8(MARROWVANE_STAND_IN_HOST);

// Everything until the end of the child's output, or what came within a
// while; at most limit bytes.
std::string ReadToEnd(ChildProcess& child, std::size_t limit = 1 << 20)
{
    // Reading stops when ReadSome returns a negative count (the output is closed or gone), when
    // limit bytes have come, or after 20 s. A zero count only means nothing is there yet, so the
    // loop waits up to 10 ms for input and tries again.
    std::string text;
    char buffer[4096];
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (text.size() < limit && std::chrono::steady_clock::now() < giveUp)
    {
        const std::ptrdiff_t count = child.ReadSome(buffer, sizeof buffer);
        if (count < 0)
        {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        if (count == 0)
        {
            child.WaitForIo(10ms, false);
        }
    }
    return text;
}

// PollExit is asked every millisecond or so for at most 20 s. If no exit is reported by then, the
// returned value keeps the marker it was made with rather than a real exit code.
ChildExit WaitForExit(ChildProcess& child)
{
    ChildExit exit{false, -12345};
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!child.PollExit(exit) && std::chrono::steady_clock::now() < giveUp)
    {
        child.WaitForIo(1ms, false);
    }
    return exit;
}

// This is the handle count of the test process itself, compared before and after failed starts. If
// the call fails it reads as 0.
DWORD HandleCount()
{
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return count;
}

// argv.txt ends each argument with a NUL, so every NUL closes one part and empty arguments
// survive. For example, "a\0\0b\0" gives {"a", "", "b"}; any text after the last NUL is dropped.
std::vector<std::string> SplitAtNul(const std::string& recorded)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = recorded.find('\0', start)) != std::string::npos; start = end + 1)
    {
        parts.push_back(recorded.substr(start, end - start));
    }
    return parts;
}

class ChildProcessWindowsTest : public ::testing::Test
{
protected:
    // Every knob is unset first, so that one set in the surrounding environment cannot change a
    // test. Only the record folder is set for all tests.
    void SetUp() override
    {
        for (const char* knob : StandIn::kAllKnobs)
        {
            environment.Unset(Wide(knob));
        }
        fs::create_directories(recordRoot);
        environment.Set(Wide(StandIn::kRecordDir), RecordDir().wstring());
    }

    // The record folder's name is ASCII: the stand-in reads its knobs in the
    // system's code page.
    fs::path RecordDir() const { return recordRoot / "record"; }
    std::string Record(const char* file) const { return ReadWhole(RecordDir() / file); }
    void SetKnob(const char* knob, const std::string& value) { environment.Set(Wide(knob), Wide(value)); }

    ScopedWideEnvironment environment;
    WideTemporaryDirectory temporary;
    // The process id and a steady-clock reading make the name unique to this fixture, so parallel
    // or repeated runs never share a record folder.
    fs::path recordRoot = fs::temp_directory_path() /
                          ("marrowvane-record-" + std::to_string(::GetCurrentProcessId()) + "-" +
                           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Cleanup is declared after recordRoot so that it can be initialized from it. Being the last
    // member, it is destroyed first and removes the folder. The error_code form keeps the
    // destructor from throwing when removal fails.
    struct Cleanup
    {
        fs::path path;
        ~Cleanup()
        {
            std::error_code error;
            fs::remove_all(path, error);
        }
    } cleanup{recordRoot};
};

TEST_F(ChildProcessWindowsTest, PassesTheArgumentVectorThroughTheCommandLineByteForByte)
{
    const std::vector<std::string> arguments = {
        PathToUtf8(kStandIn),
        "with blank",
        "with \"quotes\"",
        "",
        "back\\slash",
        "trail\\",
        "trail\\\\",
        "\\\"",
        "'single'",
        "%PATH%",
        "a&b|c",
        "Sc\xC3\xA8ne \xE6\xB8\xB8\xE6\x88\xB2",
        "  ",
        "tab\there",
    };
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, arguments, temporary.Path()), ChildStartError::None);
    child.Close(); // the end of its input: the stand-in exits
    // The test waits for the exit before reading the record, so argv.txt is complete by then.
    WaitForExit(child);
    EXPECT_EQ(SplitAtNul(Record(StandIn::kArgvFile)), arguments);
}

TEST_F(ChildProcessWindowsTest, RunsInANonAsciiWorkingDirectory)
{
    // A folder with non-ASCII and blank characters shows that the working directory reaches the
    // child as a wide path. cwd.txt holds it as UTF-8.
    const fs::path directory = temporary.Path() / L"\u00e9t\u00e9 \u2603";
    fs::create_directories(directory);
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, directory), ChildStartError::None);
    child.Close();
    WaitForExit(child);
    EXPECT_EQ(Record(StandIn::kCwdFile), PathToUtf8(directory));
}

TEST_F(ChildProcessWindowsTest, ARelativeProgramPathIsRelativeToTheEnginesDirectory)
{
    const fs::path previous = fs::current_path();
    fs::current_path(kStandIn.parent_path().parent_path());
    const fs::path relative = kStandIn.parent_path().filename() / kStandIn.filename();
    ChildProcess child;
    const ChildStartError started = child.Start(relative, {"host"}, temporary.Path());
    // The old directory is restored before the ASSERT, because a failing ASSERT returns at once
    // and would leave the test process in the wrong directory.
    fs::current_path(previous);
    ASSERT_EQ(started, ChildStartError::None);
    child.Close();
    EXPECT_EQ(WaitForExit(child).value, 0);
}

TEST_F(ChildProcessWindowsTest, FindsABareNameInPathWithExeAdded)
{
    // The folder name has a blank and a non-ASCII letter, and PATH holds only this folder. The
    // bare "dotnet" can therefore be found only by searching PATH with ".exe" added.
    const fs::path folder = temporary.Path() / L"bin \u00fc";
    fs::create_directories(folder);
    fs::copy_file(kStandIn, folder / "dotnet.exe");
    environment.Set(L"PATH", folder.wstring());
    ChildProcess child;
    ASSERT_EQ(child.Start("dotnet", {"dotnet"}, temporary.Path()), ChildStartError::None);
    EXPECT_EQ(ReadToEnd(child, 6), "READY\n");
    child.Close();
    EXPECT_EQ(WaitForExit(child).value, 0);
}

TEST_F(ChildProcessWindowsTest, AFailedStartSaysWhichStepAndLeavesNothingOpen)
{
    // The first start in a process leaves lasting handles behind. Making one start here keeps them
    // out of the handle count taken below.
    ChildProcess warmUp; // the first start makes lasting objects of the C runtime and the system
    ASSERT_EQ(warmUp.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    warmUp.Close();
    WaitForExit(warmUp);

    const DWORD before = HandleCount();
    ChildProcess missing;
    // Each start fails at a different step: a missing program, a bare name not found on PATH
    // (which now holds a folder without dotnet.exe), a missing working directory, an empty
    // argument vector, and a command line longer than the Windows limit.
    EXPECT_EQ(missing.Start(temporary.Path() / "no-such-dotnet.exe", {"dotnet"}, temporary.Path()),
              ChildStartError::Spawn);
    ChildProcess notOnPath;
    environment.Set(L"PATH", temporary.Path().wstring());
    EXPECT_EQ(notOnPath.Start("dotnet", {"dotnet"}, temporary.Path()), ChildStartError::Spawn);
    ChildProcess noDirectory;
    EXPECT_EQ(noDirectory.Start(kStandIn, {"host"}, temporary.Path() / "gone"), ChildStartError::Spawn);
    ChildProcess noArguments;
    EXPECT_EQ(noArguments.Start(kStandIn, {}, temporary.Path()), ChildStartError::Spawn);
    ChildProcess tooLong;
    EXPECT_EQ(tooLong.Start(kStandIn, {"host", std::string(kMaxWindowsCommandLine, 'x')}, temporary.Path()),
              ChildStartError::Spawn);
    // If any failed start had left a pipe, process or thread handle open, the count would have
    // grown.
    EXPECT_EQ(HandleCount(), before);
    EXPECT_FALSE(missing.IsRunning());
    EXPECT_FALSE(missing.HasInput());
    EXPECT_FALSE(missing.HasOutput());
    // An object whose start failed reports no process, so its id is -1.
    EXPECT_EQ(missing.Id(), -1);
}

TEST_F(ChildProcessWindowsTest, InheritsOnlyItsOwnPipeEnds)
{
    // On Windows fds.txt is "handles <n>", the number of handles the child holds at start, so two
    // starts can be compared by count.
    const auto childHandles = [&]
    {
        ChildProcess child;
        EXPECT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
        child.Close();
        WaitForExit(child);
        return Record(StandIn::kFdsFile);
    };
    const std::string plain = childHandles();
    // Inheritable handles, as a library might leave them.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    std::vector<HANDLE> leaky;
    for (int i = 0; i < 8; ++i)
    {
        leaky.push_back(::CreateEventW(&inheritable, TRUE, FALSE, nullptr));
    }
    const std::string withLeaky = childHandles();
    for (HANDLE handle : leaky)
    {
        ::CloseHandle(handle);
    }
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(withLeaky, plain);
}

TEST_F(ChildProcessWindowsTest, StandardErrorSharesTheOutputPipe)
{
    SetKnob(StandIn::kStderr, "to standard error");
    SetKnob(StandIn::kExitAt, "start");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    ASSERT_EQ(child.WriteSome("START\n"), 6);
    EXPECT_EQ(ReadToEnd(child), "to standard error\nREADY\n");
    // Once the output has ended, HasOutput is false and ReadSome returns -1 rather than 0 even for
    // an empty buffer.
    EXPECT_FALSE(child.HasOutput());
    EXPECT_EQ(child.ReadSome(nullptr, 0), -1);
}

TEST_F(ChildProcessWindowsTest, ReportsTheExitCodeOnce)
{
    // Exiting before READY with its own text and code checks that the code is passed through, and
    // that PollExit reports it on the first call and not again.
    SetKnob(StandIn::kExitAt, "before-ready");
    SetKnob(StandIn::kExitCode, "7");
    SetKnob(StandIn::kExitText, "bye\n");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    EXPECT_EQ(ReadToEnd(child), "bye\n");
    ChildExit exit = WaitForExit(child);
    EXPECT_FALSE(exit.bySignal);
    EXPECT_EQ(exit.value, 7);
    EXPECT_FALSE(child.IsRunning());
    // After the exit has been reported, the object no longer names a process.
    EXPECT_EQ(child.Id(), -1);
    EXPECT_FALSE(child.PollExit(exit)) << "reported once";
}

TEST_F(ChildProcessWindowsTest, WritesNeverBlockOnAChildThatDoesNotRead)
{
    // The child never reads, so its input pipe fills up. At most 64 writes of 64 KiB, 4 MiB in
    // all, are tried, and the loop stops at the first write that takes nothing.
    SetKnob(StandIn::kNoRead, "1");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    const std::string block(65536, 'x');
    std::size_t taken = 0;
    for (int i = 0; i < 64; ++i)
    {
        const std::ptrdiff_t count = child.WriteSome(block);
        ASSERT_GE(count, 0);
        taken += static_cast<std::size_t>(count);
        if (count == 0)
        {
            break;
        }
    }
    EXPECT_LT(taken, 64u * block.size()) << "the pipe filled up and the write returned";
    EXPECT_EQ(child.WriteSome(block), 0);
    // The id is kept before Kill, since the object stops reporting one afterwards.
    const unsigned long id = static_cast<unsigned long>(child.Id());
    child.Kill();
    EXPECT_FALSE(child.IsRunning());
    // A wait of 0 ms means the process must already have ended by the time Kill returns.
    EXPECT_TRUE(ProcessEnds(id, 0));
}

TEST_F(ChildProcessWindowsTest, WritingToAChildThatHasGoneFailsWithoutHarm)
{
    // The child exits without reading anything. Its output is drained so that both pipe ends are
    // known to be closed before writing.
    SetKnob(StandIn::kExitAt, "before-ready");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    WaitForExit(child);
    ReadToEnd(child);
    // A write to the closed pipe gives -1 and drops the input end, so the next write fails again
    // instead of raising an error.
    EXPECT_EQ(child.WriteSome("FRAME|0.016|||\n"), -1);
    EXPECT_FALSE(child.HasInput());
    EXPECT_EQ(child.WriteSome("again\n"), -1);
}

TEST_F(ChildProcessWindowsTest, HugeOutputComesInPiecesThatFitTheBuffer)
{
    // The flood starts after READY and never stops. A 1000-byte buffer shows that no single read
    // hands back more than fits, over 8 MiB of output.
    SetKnob(StandIn::kFlood, "after-ready");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    std::size_t total = 0;
    char buffer[1000];
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (total < (8u << 20) && std::chrono::steady_clock::now() < giveUp)
    {
        const std::ptrdiff_t count = child.ReadSome(buffer, sizeof buffer);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, static_cast<std::ptrdiff_t>(sizeof buffer));
        total += static_cast<std::size_t>(count);
        if (count == 0)
        {
            child.WaitForIo(5ms, false);
        }
    }
    EXPECT_GE(total, 8u << 20);
    child.Kill();
    EXPECT_FALSE(child.IsRunning());
}

TEST_F(ChildProcessWindowsTest, ReadsWhatArrivedWithoutWaitingForMore)
{
    // With READY sent without a line end and the child never reading, nothing follows the five
    // bytes. The final ReadSome must return 0 at once: the pipe is still open, just empty.
    SetKnob(StandIn::kReady, "no-newline");
    SetKnob(StandIn::kNoRead, "1");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    std::string text;
    char buffer[64];
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (text.size() < 5 && std::chrono::steady_clock::now() < giveUp)
    {
        const std::ptrdiff_t count = child.ReadSome(buffer, sizeof buffer);
        ASSERT_GE(count, 0);
        text.append(buffer, static_cast<std::size_t>(count));
        child.WaitForIo(5ms, false);
    }
    EXPECT_EQ(text, "READY");
    EXPECT_EQ(child.ReadSome(buffer, sizeof buffer), 0);
    child.Kill();
}

TEST_F(ChildProcessWindowsTest, WhatTheChildStartedEndsWithItWhenKilled)
{
    // The grandchild holds copies of the pipes, and NO_READ keeps the child alive until it is
    // killed.
    SetKnob(StandIn::kGrandchild, "1");
    SetKnob(StandIn::kNoRead, "1");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    ASSERT_EQ(ReadToEnd(child, 6), "READY\n");
    const unsigned long grandchild = std::stoul(Record(StandIn::kGrandchildFile));
    ASSERT_GT(grandchild, 0u);
    EXPECT_FALSE(ProcessEnds(grandchild, 0)) << "it holds the pipes and sleeps";
    child.Kill();
    // Killing the child must also end the grandchild within 5 s, even though the grandchild was
    // started by the child and not by the test.
    EXPECT_TRUE(ProcessEnds(grandchild, 5000));
    child.Close();
}

TEST_F(ChildProcessWindowsTest, WhatTheChildStartedEndsWhenTheChildExits)
{
    // Here the child ends on its own through SHUTDOWN, and the grandchild must still go with it.
    SetKnob(StandIn::kGrandchild, "1");
    ChildProcess child;
    ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
    ASSERT_EQ(ReadToEnd(child, 6), "READY\n");
    const unsigned long grandchild = std::stoul(Record(StandIn::kGrandchildFile));
    child.WriteSome("SHUTDOWN\n");
    EXPECT_EQ(WaitForExit(child).value, 0);
    EXPECT_TRUE(ProcessEnds(grandchild, 5000));
    EXPECT_EQ(ReadToEnd(child), "") << "the grandchild's ends are closed too";
}

TEST_F(ChildProcessWindowsTest, AChildStillRunningIsEndedWithItsObject)
{
    // The child ignores SHUTDOWN, so only the object's destructor at the end of the block can end
    // it.
    SetKnob(StandIn::kIgnoreShutdown, "1");
    unsigned long id = 0;
    {
        ChildProcess child;
        ASSERT_EQ(child.Start(kStandIn, {"host"}, temporary.Path()), ChildStartError::None);
        id = static_cast<unsigned long>(child.Id());
        ASSERT_GT(id, 0u);
    }
    // The process has to be gone as soon as the destructor returns.
    EXPECT_TRUE(ProcessEnds(id, 0));
}

// The engine's side of the next test: started as a process of its own, it
// starts the stand-in (which starts a grandchild), writes both ids, and then
// ends as abruptly as Windows allows, without closing anything.
TEST(ChildProcessWindowsEngine, HelperEndsAbruptlyWithAChildRunning)
{
    // This test runs only as the process started by the test below, which sets this variable; in a
    // normal run it is skipped.
    const char* out = std::getenv("MARROWVANE_TEST_ABRUPT_OUT");
    if (out == nullptr)
    {
        GTEST_SKIP() << "run by WhatTheChildStartedEndsWhenTheEngineIsTerminated";
    }
    // Destroying the object would end the child, and the point of this helper is that the process
    // ends while the child is still running.
    auto* child = new ChildProcess; // never destroyed
    ASSERT_EQ(child->Start(kStandIn, {"host"}, fs::temp_directory_path()), ChildStartError::None);
    char buffer[6];
    std::size_t got = 0;
    // Reading exactly "READY\n" shows the child is running and has already started the grandchild.
    while (got < 6)
    {
        const std::ptrdiff_t count = child->ReadSome(buffer + got, 6 - got);
        ASSERT_GE(count, 0);
        got += static_cast<std::size_t>(count);
        child->WaitForIo(5ms, false);
    }
    // The child's id goes to the file named by the variable; the grandchild's id is in the shared
    // record folder.
    Testing::WriteWhole(PathFromUtf8(out), std::to_string(child->Id()));
    ::TerminateProcess(::GetCurrentProcess(), 3);
}

TEST_F(ChildProcessWindowsTest, WhatTheChildStartedEndsWhenTheEngineIsTerminated)
{
    SetKnob(StandIn::kGrandchild, "1");
    SetKnob(StandIn::kIgnoreShutdown, "1");
    const fs::path out = recordRoot / "abrupt.txt";
    environment.Set(L"MARROWVANE_TEST_ABRUPT_OUT", out.wstring());
    wchar_t self[32768];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, 32768), 0u);
    // The filter runs this same test executable with only the helper test in it.
    std::wstring commandLine =
        L"\"" + std::wstring(self) +
        L"\" --gtest_filter=ChildProcessWindowsEngine.HelperEndsAbruptlyWithAChildRunning";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION engine{};
    // The helper inherits no handles from this process, so nothing here keeps its pipes open.
    ASSERT_TRUE(::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &engine));
    ::CloseHandle(engine.hThread);
    ASSERT_EQ(::WaitForSingleObject(engine.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(engine.hProcess, &code);
    ::CloseHandle(engine.hProcess);
    // Exit code 3 shows the helper got as far as TerminateProcess rather than failing an assertion
    // first.
    EXPECT_EQ(code, 3u);
    const std::string child = ReadWhole(out);
    const std::string grandchild = Record(StandIn::kGrandchildFile);
    ASSERT_FALSE(child.empty());
    ASSERT_FALSE(grandchild.empty());
    // Both processes must end within 5 s of the helper's abrupt end.
    EXPECT_TRUE(ProcessEnds(std::stoul(child), 5000));
    EXPECT_TRUE(ProcessEnds(std::stoul(grandchild), 5000));
}

} // namespace
} // namespace Marrowvane

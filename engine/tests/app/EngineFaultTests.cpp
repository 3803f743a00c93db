// End to end: how the engine ends when the world around it misbehaves:
// signals, a script host that dies, stalls or starts processes of its own,
// no display, texture paths that cannot be resolved.
#include "app/EngineRunTest.h"
#include "support/XvfbServer.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>

namespace Marrowvane
{
namespace
{

using namespace Testing;
using namespace std::chrono_literals;

// Each search starts one character after the previous match, so overlapping matches count: "aa" in
// "aaa" counts 2. An empty part matches at every position, giving text.size() + 1.
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// Whether process id has ended. The test process is the subreaper of what
// the engine leaves behind, so an ended orphan is reaped here; one that is a
// zombie of another parent has ended too.
bool HasEnded(pid_t id)
{
    // The result is ignored. If id is an ended child of this process, this reaps it, so its /proc
    // entry goes away and the read below fails.
    int status = 0;
    ::waitpid(id, &status, WNOHANG);
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string text;
    // No stat line means there is no /proc entry, so the process has been reaped and is gone.
    if (!std::getline(stat, text))
    {
        return true;
    }
    // The state letter comes one space after the last ')'. rfind is used because the command name
    // inside the parentheses may itself contain ')'. Text that is too short or has no ')' counts
    // as still running.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Polls every 10 ms. HasEnded is checked before the deadline, so a process that has already ended
// gives true even with a zero limit.
bool EndsWithin(pid_t id, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!HasEnded(id))
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The file holds a process id as decimal text. A missing or empty file gives -1, which the
// ASSERT_GT checks then reject.
pid_t RecordedId(const std::filesystem::path& file)
{
    const std::string text = ReadFile(file);
    return text.empty() ? -1 : static_cast<pid_t>(std::stol(text));
}

TEST_F(EngineRunTest, CloseSignalsEndTheRunAsAClosedWindow)
{
    for (const int signal : {SIGHUP, SIGINT, SIGTERM})
    {
        SCOPED_TRACE(signal);
        // TearDown then SetUp gives each signal a fresh fixture (project, launch and received
        // lines), so one case's leftovers cannot satisfy the next.
        TearDown();
        SetUp();
        const auto shot = root / "shot.png";
        launch.arguments = {"--headless", "--screenshot=" + shot.string(), project.string()};
        launch.terminateAfter = 1000ms;
        launch.terminateSignal = signal;
        const EngineRun run = RunEngine(launch);
        EXPECT_EQ(run.exitCode, 0) << Describe(run);
        ASSERT_FALSE(ReceivedLines().empty());
        EXPECT_EQ(ReceivedLines().back(), "SHUTDOWN");
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

TEST_F(EngineRunTest, NothingTheScriptHostStartedOutlivesTheEngine)
{
    // Orphans come to this process, so that their end can be seen and reaped.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // exitCode -1 is expected where the engine is killed, because RunEngine records an exit code
    // only when the child exits by itself.
    struct Case
    {
        const char* name;
        void (*prepare)(EngineRunTest&);
        int exitCode;
    };
    const Case cases[] = {
        {"closed", [](EngineRunTest& t) { t.launch.terminateAfter = 1000ms; }, 0},
        {"engine killed",
         [](EngineRunTest& t)
         {
             t.launch.terminateAfter = 1000ms;
             t.launch.terminateSignal = SIGKILL;
         },
         -1},
        {"host ended first, its process holding the pipes",
         [](EngineRunTest& t)
         {
             t.launch.environment[StandIn::kExitAt] = "frame:3";
             t.launch.arguments = {"--headless", "--frames=50", t.project.string()};
         },
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        launch.environment[StandIn::kGrandchild] = "1";
        c.prepare(*this);
        const EngineRun run = RunEngine(launch);
        EXPECT_EQ(run.exitCode, c.exitCode) << Describe(run);
        const pid_t host = RecordedId(record / StandIn::kPidFile);
        const pid_t grandchild = RecordedId(record / StandIn::kGrandchildFile);
        ASSERT_GT(host, 0);
        ASSERT_GT(grandchild, 0);
        // Both the host and its grandchild must be gone within 3 s, even after the engine itself
        // was killed with SIGKILL.
        EXPECT_TRUE(EndsWithin(host, 3000ms));
        EXPECT_TRUE(EndsWithin(grandchild, 3000ms));
    }
}

// A process that leaves the group (setsid): at shutdown it is ended once
// the engine inherits it; one inherited while the game runs is ended by the
// guard when the engine is killed.
TEST_F(EngineRunTest, AProcessThatLeftTheGroupEndsWithTheEngineToo)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct Case
    {
        const char* name;
        const char* grandchild;
        int signal;
        int exitCode;
    };
    const Case cases[] = {
        {"closed", "setsid", SIGTERM, 0},
        {"closed, its parent gone", "orphan", SIGTERM, 0},
        {"engine killed, its parent gone", "orphan", SIGKILL, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        launch.environment[StandIn::kGrandchild] = c.grandchild;
        launch.terminateAfter = 1500ms;
        launch.terminateSignal = c.signal;
        const EngineRun run = RunEngine(launch);
        EXPECT_EQ(run.exitCode, c.exitCode) << Describe(run);
        const pid_t grandchild = RecordedId(record / StandIn::kGrandchildFile);
        ASSERT_GT(grandchild, 0);
        EXPECT_TRUE(EndsWithin(grandchild, 3000ms));
        // A grandchild that outlived the check is killed here so it cannot carry over into the
        // next case or test.
        if (!HasEnded(grandchild))
        {
            ::kill(grandchild, SIGKILL);
        }
    }
}

TEST_F(EngineRunTest, ACloseRequestDuringStartUpStopsTheHostAndFails)
{
    // The signal goes once the engine shows that it waits: the host's own
    // line before its READY, or the engine's line before it sends START.
    struct Case
    {
        const char* name;
        const char* knob;
        const char* value;
        const char* waitingLine;
    };
    // In the first row, READY is held up for 60000 ms. In the second, the host never sends
    // STARTED. Each waitingLine is text printed just before the wait starts.
    const Case cases[] = {
        {"waiting for READY", StandIn::kReadyDelayMs, "60000", "[ScriptHost] about to wait"},
        {"waiting for STARTED", StandIn::kNoStarted, "1", "C# script host started."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        launch.environment[c.knob] = c.value;
        launch.environment[StandIn::kStderr] = "about to wait";
        launch.arguments = {"--headless", "--screenshot=" + (root / "shot.png").string(), project.string()};
        launch.terminateWhenPrinted = c.waitingLine;
        launch.terminateSignal = SIGHUP;
        launch.timeout = 30s; // far below the waits: READY is held up for a minute
        const EngineRun run = RunEngine(launch);
        // timedOut false shows the close request ended start-up, not the 30 s limit.
        EXPECT_FALSE(run.timedOut) << Describe(run);
        EXPECT_EQ(run.exitCode, 1) << Describe(run);
        EXPECT_EQ(run.err,
                  "[Error] Start-up was interrupted by a close request; the script host was stopped.\n");
        EXPECT_FALSE(std::filesystem::exists(root / "shot.png"));
        const pid_t host = RecordedId(record / StandIn::kPidFile);
        ASSERT_GT(host, 0);
        // Signal 0 sends nothing and only probes. A failure means no process with the host's id is
        // left to signal.
        EXPECT_NE(::kill(host, 0), 0);
    }
}

// The host stops answering from frame 2, so frames 2 to 6 go unanswered. That gives one warning
// for frame 2 and one summary for the other 4 ending at frame 6, two warnings in all, and the run
// still exits 0.
TEST_F(EngineRunTest, FramesTheHostDoesNotAnswerAreReportedWithoutAFlood)
{
    launch.environment[StandIn::kStopAt] = "frame:2";
    launch.arguments = {"--headless", "--frames=6", project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(CountOf(run.out, "[Warn] Script host did not answer"), 2) << run.out;
    EXPECT_NE(run.out.find("[Warn] Script host did not answer frame 2 within 500 ms.\n"), std::string::npos);
    EXPECT_NE(run.out.find(
                  "[Warn] Script host did not answer 4 more frames within 500 ms (the last was frame 6).\n"),
              std::string::npos);
}

TEST_F(EngineRunTest, AHostThatClosedItsOutputIsReportedOnceAndNotWaitedFor)
{
    const std::string closed = "[Error] Script host closed its output but is still running";
    // A counted run fails at once.
    launch.environment[StandIn::kCloseOutput] = "frame:3";
    // Counted run: the output closes at frame 3, so exactly three frame lines arrive, the error is
    // printed once and the run exits 1.
    launch.arguments = {"--headless", "--frames=40", project.string()};
    EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(CountOf(run.err, closed), 1) << run.err;
    EXPECT_EQ(FrameLines().size(), 3u);

    // An open-ended run goes on, and its frames no longer wait 500 ms each.
    TearDown();
    SetUp();
    launch.environment[StandIn::kCloseOutput] = "frame:3";
    // Open-ended run, ended by SIGTERM at 2500 ms. More than 20 frames in that time shows frames
    // no longer wait 500 ms each; at 500 ms a frame, 20 frames would take 10 s.
    launch.terminateAfter = 2500ms;
    run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(CountOf(run.err, closed), 1) << run.err;
    EXPECT_GT(FrameLines().size(), 20u);
}

TEST_F(EngineRunTest, AHostThatEndsFailsACountedRunAndKeepsItsLastFrame)
{
    WriteFile(root / "answer.txt", "RECT|2|2|10|10|255|0|0\n");
    launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
    launch.environment[StandIn::kExitAt] = "frame:3";
    launch.environment[StandIn::kExitCode] = "3";
    const auto shot = root / "shot.png";
    launch.arguments = {"--headless", "--frames=20", "--screenshot=" + shot.string(), project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "[Error] Script host exited with code 3.\n");
    EXPECT_EQ(FrameLines().size(), 3u);
    const Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.At(5, 5), (Pixel{255, 0, 0}));
}

TEST_F(EngineRunTest, TexturePathsThatCannotBeResolvedDrawTheFallbackBox)
{
    // Two links pointing at each other, so loop-a/x.png can never be resolved.
    std::filesystem::create_directory_symlink(project / "loop-b", project / "loop-a");
    std::filesystem::create_directory_symlink(project / "loop-a", project / "loop-b");
    // 300 characters is longer than the usual Linux file name limit of 255 bytes, so this path
    // cannot be resolved either.
    const std::string tooLong(300, 'n');
    WriteFile(root / "answer.txt", "SPRITE|0|0|10|10|200|0|0|loop-a/x.png\n"
                                   "SPRITE|20|0|10|10|0|200|0|" +
                                       tooLong + ".png\n");
    launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
    const auto shot = root / "shot.png";
    launch.arguments = {"--headless", "--frames=2", "--screenshot=" + shot.string(), project.string()};
    const EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(CountOf(run.out, "[Warn] Texture "), 2) << run.out;
    // Exactly one warning names each path, even though each sprite is drawn in both frames.
    EXPECT_EQ(CountOf(run.out, "loop-a/x.png"), 1) << run.out; // one warning each
    EXPECT_NE(run.out.find("loop-a/x.png\n"), std::string::npos);
    EXPECT_NE(run.out.find(tooLong + ".png\n"), std::string::npos);
    const Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    // Each unresolved sprite is still drawn as a box in its own colour: red at x 0 to 10, green at
    // x 20 to 30.
    EXPECT_EQ(picture.At(5, 5), (Pixel{200, 0, 0}));
    EXPECT_EQ(picture.At(25, 5), (Pixel{0, 200, 0}));
}

TEST_F(EngineRunTest, WithoutADisplayOnlyAHeadlessRunStarts)
{
    const std::string hint = " Run with --headless to play without a window.\n";
    launch.arguments = {project.string()};
    // std::nullopt removes the variable from the engine's environment, leaving SDL with no display
    // to find.
    launch.environment["SDL_VIDEODRIVER"] = std::nullopt;
    launch.environment["WAYLAND_DISPLAY"] = std::nullopt;
    launch.environment["DISPLAY"] = std::nullopt;
    EngineRun run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "[Error] Failed to create window: there is no display (neither DISPLAY nor "
                       "WAYLAND_DISPLAY is set)." +
                           hint);

    // A display that cannot be opened is no reason to run unseen either.
    launch.environment["DISPLAY"] = ":7919";
    run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_TRUE(run.err.starts_with("[Error] Failed to create window: the display could not be opened "
                                    "(DISPLAY=:7919): "))
        << run.err;
    EXPECT_TRUE(run.err.ends_with(hint)) << run.err;
    // One newline: the reason and the hint share a single error line.
    EXPECT_EQ(CountOf(run.err, "\n"), 1) << run.err;

    // With the same variables missing, a headless run still starts and exits 0.
    launch.arguments = {"--headless", "--frames=2", project.string()};
    run = RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
}

// Another X client destroys the engine's window, or ends its connection.
TEST_F(EngineRunTest, AWindowDestroyedOrADisplayLostUnderXEndsTheRunInOrder)
{
    // Needs Xvfb for the display and xdotool to close or kill the window from another X client.
    if (!XvfbServer::IsInstalled() || std::system("command -v xdotool >/dev/null") != 0)
    {
        GTEST_SKIP() << "Xvfb or xdotool is not installed; ./test.sh installs them";
    }
    XvfbServer server;
    std::string reason;
    ASSERT_TRUE(server.Start(reason)) << reason;
    struct Case
    {
        const char* command;
        int exitCode;
        const char* err;
    };
    const Case cases[] = {
        {"windowclose", 0, ""},
        {"windowkill", 1, "[Error] Lost the connection to the display; the game was shut down.\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        TearDown();
        SetUp();
        // Inserts a title after defaultProject's first character, so xdotool can find the window
        // by the exact name XFaultGame.
        WriteFile(project / "project.json",
                  std::string(defaultProject).insert(1, R"("title": "XFaultGame",)"));
        const auto shot = root / "shot.png";
        launch.arguments = {"--screenshot=" + shot.string(), project.string()};
        launch.environment["SDL_VIDEODRIVER"] = std::nullopt;
        launch.environment["DISPLAY"] = server.Display();
        launch.terminateAfter = 1500ms;
        const std::string command = "DISPLAY=" + server.Display() + " xdotool search --name '^XFaultGame$' " +
                                    c.command + " >/dev/null 2>&1";
        // The action runs at 1500 ms in place of the signal (signalAfterAction is unset), so only
        // the xdotool command ends the run. windowclose must end it with 0 and windowkill with 1
        // and the lost-connection error.
        launch.action = [command] { EXPECT_EQ(std::system(command.c_str()), 0); };
        const EngineRun run = RunEngine(launch);
        EXPECT_EQ(run.exitCode, c.exitCode) << Describe(run);
        EXPECT_EQ(run.err, c.err) << Describe(run);
        ASSERT_FALSE(ReceivedLines().empty());
        EXPECT_EQ(ReceivedLines().back(), "SHUTDOWN");
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

} // namespace
} // namespace Marrowvane

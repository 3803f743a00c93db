/*
 * These tests run ScriptBridge against a child process over real pipes; before Start, each test
 * sets through Knob what the child answers, when it becomes ready, and whether it exits, stalls,
 * floods or stops reading. A test drives Start, SendStart, ExchangeFrame and Shutdown in that
 * order and captures the console around them. It then compares what the child recorded (lines
 * received, arguments, working directory, events, pid) with the bridge's frame snapshot. Short and
 * Long supply the time-outs. ScriptBridgeTest resets global input state around each test, because
 * the bridge copies held keys and the mouse into every FRAME line.
 */
#include "platform/InputEvents.h"
#include "platform/InputState.h"
#include "script/BridgeTestAccess.h"
#include "script/ScriptBridge.h"
#include "script/ScriptRuntime.h"

#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace Marrowvane
{
namespace
{

using namespace std::chrono_literals;
using Testing::MillisecondsSince;
using Testing::StandInTest;
using Testing::WriteWholeFile;

namespace fs = std::filesystem;

// Short waits for tests where the length of a wait is not the point; a
// "long" one where a test shows that a wait does not run to its end.
ScriptBridgeTimeouts Short()
{
    // The 200 ms frame wait keeps tests that miss frames quick. The 300 ms grace bounds every
    // Shutdown of a child that will not leave.
    ScriptBridgeTimeouts timeouts;
    timeouts.ready = 5000ms;
    timeouts.started = 2000ms;
    timeouts.frame = 200ms;
    timeouts.shutdownGrace = 300ms;
    return timeouts;
}

// shutdownGrace keeps its default. With 60 s waits, a test that ends in well under 30 s proves a
// wait was cut short by the child's exit rather than run out.
ScriptBridgeTimeouts Long()
{
    ScriptBridgeTimeouts timeouts;
    timeouts.ready = 60000ms;
    timeouts.started = 60000ms;
    timeouts.frame = 60000ms;
    return timeouts;
}

// Reaped needs all three checks: the pid is positive, waitpid fails with ECHILD because no such
// child is left to collect, and kill with signal 0 fails because no process has that id. A zombie
// would still be collectable and an orphan would still answer kill. An unset id such as -1 returns
// false.
bool IsReaped(long processId)
{
    int status = 0;
    return processId > 0 && ::waitpid(static_cast<pid_t>(processId), &status, WNOHANG) < 0 &&
           errno == ECHILD && ::kill(static_cast<pid_t>(processId), 0) < 0;
}

// Console output of one piece of a test.
class CapturedConsole
{
public:
    // Both streams are captured from construction until Stop. Stop must run before out or err is
    // read, and only once per instance.
    CapturedConsole()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    }
    void Stop()
    {
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
    }
    std::string out;
    std::string err;
};

// Counts matches that do not overlap, because the search resumes after each match: "aa" in "aaa"
// counts once.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    {
        ++count;
    }
    return count;
}

class ScriptBridgeTest : public StandInTest
{
protected:
    // The reset comes after the base setup, so keys or mouse state left by an earlier test never
    // reach a FRAME line. TearDown resets again for the next test.
    void SetUp() override
    {
        StandInTest::SetUp();
        ResetInputStateForTests();
    }
    void TearDown() override { ResetInputStateForTests(); }

    // The lines go to a file in the temporary directory, and the answer-file knob points the child
    // at it. The child then sends these lines after each FRAME it receives.
    void Answer(const std::string& lines)
    {
        const fs::path file = temporary.Path() / "answer.txt";
        WriteWholeFile(file, lines);
        Knob(StandIn::kAnswerFile, file.string());
    }
};

TEST_F(ScriptBridgeTest, HandshakesFramesAndShutdownOverRealPipes)
{
    // One line of each kind a version 1 answer can hold. The sprite's relative path is expected to
    // come back resolved against the project directory.
    Answer(
        "CAMERA|5|6|2|800|600\nRECT|10|20|30|40|255|0|0\nSPRITE|0|0|32|32|255|255|255|player.png|True|false\n"
        "DEBUG_RECT|1|2|3|4|5|6|7\nCOLLIDER|7|1|2|3|4\nLOG|Info|frame done\n");
    ScriptBridge bridge(Short());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.SendStart();
    EXPECT_TRUE(bridge.Frame().IsStartedReceived());

    // Input set before the exchange shows up in the first FRAME line. Keys come out as "37,65", in
    // ascending order rather than the order they were set; the mouse position is "640,360" and the
    // pressed button is "0".
    SetKeyState(65, true);
    SetKeyState(37, true);
    SetMouseButtonState(0, true);
    SetMousePosition(640, 360);
    // A delta of 1/60 is written as "0.0166667".
    bridge.ExchangeFrame(1.0f / 60.0f);
    EXPECT_TRUE(bridge.Frame().IsEndFrameReceived());
    const FrameSnapshot& snapshot = bridge.Frame().GetSnapshot();
    ASSERT_EQ(snapshot.rects.size(), 1u);
    EXPECT_EQ(snapshot.rects[0].width, 30.0f);
    EXPECT_EQ(snapshot.rects[0].color, (Color3{255, 0, 0}));
    ASSERT_EQ(snapshot.sprites.size(), 1u);
    EXPECT_EQ(snapshot.sprites[0].texturePath, project / "player.png");
    EXPECT_TRUE(snapshot.sprites[0].flipX);
    EXPECT_EQ(snapshot.debugRects.size(), 1u);
    ASSERT_EQ(bridge.Frame().GetColliders().size(), 1u);
    EXPECT_EQ(bridge.Frame().GetColliders()[0].id, 7);
    EXPECT_EQ(snapshot.camera.zoom, 2.0f);

    // With input cleared, the second FRAME carries empty key and button fields and the position
    // "0,0".
    ResetInputStateForTests();
    bridge.ExchangeFrame(0.05f);
    // snapshot is the reference taken before this exchange, so it now shows the second frame's
    // contents.
    EXPECT_EQ(snapshot.rects.size(), 1u) << "the lists are refilled, not appended to";
    // The id is kept so the process can be checked for reaping after Shutdown.
    const long id = bridge.ChildId();
    bridge.Shutdown();
    console.Stop();

    // Each of the two frames prints its LOG line at Info level on stdout, and nothing reaches
    // stderr.
    EXPECT_EQ(console.out, "[Info] C# script host started.\n[Info] frame done\n[Info] frame done\n");
    EXPECT_EQ(console.err, "");
    // The child receives exactly START, two FRAMEs and SHUTDOWN, in that order, with no EXTENSIONS
    // line because this child announces none.
    EXPECT_EQ(ReceivedLines(), (std::vector<std::string>{"START", "FRAME|0.0166667|37,65|640,360|0",
                                                         "FRAME|0.05||0,0|", "SHUTDOWN"}));
    EXPECT_EQ(Recorded(StandIn::kEventsFile), "shutdown\n") << "exited within the grace, not killed";
    EXPECT_TRUE(IsReaped(id));
    EXPECT_FALSE(BridgeTestAccess::IsChildRunning(bridge));
    EXPECT_EQ(snapshot.rects.size(), 1u) << "the snapshot outlives the shutdown";

    bridge.Shutdown(); // a second one finds nothing to do
}

TEST_F(ScriptBridgeTest, StartsTheChildWithItsNineArgumentsInTheProjectDirectory)
{
    // Quotes, spaces and apostrophes must reach the child unchanged, each as one argument of its
    // own.
    config.mainClass = "My \"Quoted\" Game.Main";
    config.startScene = "Level 1 'intro'";
    config.fixedDeltaTime = 0.02f;
    config.x = -1.5f;
    config.y = 2.0f;
    ScriptBridge bridge(Short());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.Shutdown();
    console.Stop();
    // The nine arguments, in order: dotnet, the host, the game assembly, the main class, the
    // project directory, the start scene, then the fixed step and the position with six decimals
    // (0.02 becomes "0.020000").
    const std::vector<std::string> expected = {
        (fs::path(MARROWVANE_FAKE_DOTNET_DIR) / "dotnet").string(),
        config.scriptHostPath.string(),
        config.gameAssemblyPath.string(),
        "My \"Quoted\" Game.Main",
        project.string(),
        "Level 1 'intro'",
        "0.020000",
        "-1.500000",
        "2.000000",
    };
    EXPECT_EQ(RecordedArguments(), expected);
    // The child runs in the project directory and holds only descriptors 0, 1 and 2.
    EXPECT_EQ(Recorded(StandIn::kCwdFile), project.string());
    EXPECT_EQ(Recorded(StandIn::kFdsFile), "0\n1\n2\n") << "no descriptor of the engine is inherited";
}

TEST_F(ScriptBridgeTest, ABareDotnetIsFoundOnPath)
{
    // With DOTNET_ROOT unset and USERPROFILE pointing at a directory without dotnet, the only
    // dotnet left is the one on PATH.
    environment.Unset("DOTNET_ROOT");
    environment.Set("USERPROFILE", temporary.Path().string());
    environment.Set("PATH", std::string(MARROWVANE_FAKE_DOTNET_DIR) + ":/usr/bin:/bin");
    ScriptBridge bridge(Short());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.Shutdown();
    console.Stop();
    ASSERT_FALSE(RecordedArguments().empty());
    // A dotnet found on PATH is passed as the bare name "dotnet" in argv[0].
    EXPECT_EQ(RecordedArguments()[0], "dotnet");
}

TEST_F(ScriptBridgeTest, ARelativeDotnetRootMeansTheEnginesCurrentDirectory)
{
    const fs::path fake = MARROWVANE_FAKE_DOTNET_DIR;
    const fs::path previous = fs::current_path();
    // The working directory is restored right after Start and before any assertion, so a failing
    // assert cannot leave the test run in the wrong directory.
    fs::current_path(fake.parent_path());
    environment.Set("DOTNET_ROOT", fake.filename().string());
    ScriptBridge bridge(Short());
    CapturedConsole console;
    const bool started = bridge.Start(config);
    fs::current_path(previous);
    bridge.Shutdown();
    console.Stop();
    ASSERT_TRUE(started) << console.err;
    // The relative root stays relative in argv[0] and is resolved against the directory that was
    // current at Start.
    EXPECT_EQ(RecordedArguments()[0], (fake.filename() / "dotnet").string());
}

TEST_F(ScriptBridgeTest, NoDotnetAnywhereFailsTheStart)
{
    // DOTNET_ROOT, USERPROFILE and PATH all point at a directory with no dotnet. Start fails
    // without a child, prints both error lines to stderr and prints nothing to stdout.
    environment.Set("DOTNET_ROOT", temporary.Path().string());
    environment.Set("USERPROFILE", temporary.Path().string());
    environment.Set("PATH", temporary.Path().string());
    ScriptBridge bridge(Short());
    CapturedConsole console;
    EXPECT_FALSE(bridge.Start(config));
    console.Stop();
    EXPECT_EQ(console.err,
              "[Error] Could not start .NET script host. Make sure dotnet is available on PATH.\n"
              "[Error] The script host needs the .NET 8 runtime (8.0 or later); if dotnet is installed "
              "outside PATH, set DOTNET_ROOT to the folder that holds it.\n");
    EXPECT_EQ(console.out, "");
}

TEST_F(ScriptBridgeTest, NoReadyFailsTheStartAfterFiveSeconds)
{
    Knob(StandIn::kReady, "none");
    // With default time-outs, the wait of at least 5000 ms below is the engine's own ready wait.
    ScriptBridge bridge; // the engine's own time-outs
    CapturedConsole console;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(bridge.Start(config));
    const double elapsed = MillisecondsSince(start);
    console.Stop();
    EXPECT_GE(elapsed, 5000.0);
    EXPECT_EQ(console.err, "[Error] Script host did not become ready.\n");
    // Even a start that failed sends SHUTDOWN and reaps the child.
    EXPECT_EQ(ReceivedLines(), (std::vector<std::string>{"SHUTDOWN"}));
    EXPECT_TRUE(IsReaped(RecordedPid()));
}

TEST_F(ScriptBridgeTest, ReadyWithoutLineEndIsNotReady)
{
    // A READY with no line end is never a complete line, so the 300 ms ready wait always runs out.
    Knob(StandIn::kReady, "no-newline");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.ready = 300ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    EXPECT_FALSE(bridge.Start(config));
    console.Stop();
    EXPECT_FALSE(bridge.Frame().IsReadyReceived());
    EXPECT_EQ(console.err, "[Error] Script host did not become ready.\n");
    // Its unfinished text is shown once the child has gone, not lost.
    EXPECT_EQ(console.out, "[Info] [ScriptHost] READY\n");
}

TEST_F(ScriptBridgeTest, ReadyWithCarriageReturnAndLateReadyCount)
{
    // A READY ending in CRLF still counts. Arriving 400 ms late, it is still inside the 5 s ready
    // wait.
    Knob(StandIn::kReady, "crlf");
    Knob(StandIn::kReadyDelayMs, "400");
    ScriptBridge bridge(Short());
    CapturedConsole console;
    EXPECT_TRUE(bridge.Start(config));
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(console.out, "[Info] C# script host started.\n");
}

TEST_F(ScriptBridgeTest, StandardErrorArrivesThroughTheSamePipe)
{
    // Text the child writes to stderr reaches the engine's stdout as an Info line prefixed
    // [ScriptHost], ahead of the started message.
    Knob(StandIn::kStderr, "warming up");
    ScriptBridge bridge(Short());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(console.out, "[Info] [ScriptHost] warming up\n[Info] C# script host started.\n");
}

TEST_F(ScriptBridgeTest, AMissingStartedIsNotReported)
{
    // The child never answers START with STARTED. SendStart then waits the whole 200 ms and
    // carries on silently: IsStartedReceived stays false and no error is printed.
    Knob(StandIn::kNoStarted, "1");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.started = 200ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    const auto start = std::chrono::steady_clock::now();
    bridge.SendStart();
    const double elapsed = MillisecondsSince(start);
    bridge.Shutdown();
    console.Stop();
    EXPECT_FALSE(bridge.Frame().IsStartedReceived());
    EXPECT_GE(elapsed, 200.0);
    EXPECT_EQ(console.err, "");
}

TEST_F(ScriptBridgeTest, AFrameWithoutEndFrameIsDrawnAfterHalfASecond)
{
    // The CAMERA line has only two fields and still sets x. With the engine's default frame wait,
    // the second frame, which lacks END_FRAME, is drawn from whatever lines did arrive once the
    // wait of at least 500 ms ends.
    Answer("CAMERA|9|9\nRECT|1|2|3|4|5|6|7\n");
    Knob(StandIn::kSkipEndFrame, "2");
    ScriptBridge bridge; // the engine's own time-outs
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.ExchangeFrame(0.016f);
    EXPECT_TRUE(bridge.Frame().IsEndFrameReceived());
    const auto start = std::chrono::steady_clock::now();
    bridge.ExchangeFrame(0.016f);
    const double elapsed = MillisecondsSince(start);
    bridge.Shutdown();
    console.Stop();
    EXPECT_GE(elapsed, 500.0);
    EXPECT_FALSE(bridge.Frame().IsEndFrameReceived());
    EXPECT_EQ(bridge.Frame().GetSnapshot().rects.size(), 1u) << "drawn with whatever arrived";
    EXPECT_EQ(bridge.Frame().GetSnapshot().camera.x, 9.0f);
    EXPECT_EQ(console.err, "");
}

TEST_F(ScriptBridgeTest, ALateEndFrameEndsTheNextFramesWait)
{
    Answer("RECT|1|2|3|4|5|6|7\n");
    // The first frame's answer is delayed past its 100 ms wait, so that frame ends empty. The next
    // exchange reads the delayed answer and counts its END_FRAME as its own.
    Knob(StandIn::kDelayFrame, "1:200");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 100ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.ExchangeFrame(0.016f);
    EXPECT_FALSE(bridge.Frame().IsEndFrameReceived());
    EXPECT_TRUE(bridge.Frame().GetSnapshot().rects.empty());
    std::this_thread::sleep_for(1500ms); // frame 1's answer is in the pipe by now, even on a busy machine
    bridge.ExchangeFrame(0.016f);
    EXPECT_TRUE(bridge.Frame().IsEndFrameReceived());
    // Frame 2's own answer may come in the same read, on a busy machine.
    EXPECT_GE(bridge.Frame().GetSnapshot().rects.size(), 1u) << "frame 1's lines land in frame 2";
    bridge.Shutdown();
    console.Stop();
}

TEST_F(ScriptBridgeTest, UpdateAfterShutdownSendsNothingAndWaitsItsTime)
{
    ScriptBridge bridge(Short());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.Frame().HandleLine("RECT|1|2|3|4|5|6|7");
    bridge.Shutdown();
    const auto start = std::chrono::steady_clock::now();
    // After Shutdown an exchange writes nothing to the child but still waits out its 200 ms frame
    // time-out. It also clears the rect that was fed in through HandleLine.
    bridge.ExchangeFrame(0.016f);
    const double elapsed = MillisecondsSince(start);
    console.Stop();
    EXPECT_GE(elapsed, 200.0);
    EXPECT_TRUE(bridge.Frame().GetSnapshot().rects.empty());
    EXPECT_EQ(ReceivedLines(), (std::vector<std::string>{"SHUTDOWN"}));
}

TEST_F(ScriptBridgeTest, ManyFramesInARowEachGetTheirAnswer)
{
    // Long waits keep a slow machine from turning any of the 300 frames into a miss, so every
    // frame must carry both rects.
    Answer("RECT|1|2|3|4|5|6|7\nRECT|1|2|3|4|5|6|7\n");
    ScriptBridge bridge(Long());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    for (int frame = 0; frame < 300; ++frame)
    {
        bridge.ExchangeFrame(0.016f);
        ASSERT_TRUE(bridge.Frame().IsEndFrameReceived());
        ASSERT_EQ(bridge.Frame().GetSnapshot().rects.size(), 2u);
    }
    bridge.Shutdown();
    console.Stop();
    // 301 lines means 300 FRAMEs plus SHUTDOWN, since this test never sends START.
    EXPECT_EQ(ReceivedLines().size(), 301u);
}

TEST_F(ScriptBridgeTest, TheFramesEventsGoBeforeFrameOnlyToAHostThatAgreedThemAndAreClearedEitherWay)
{
    using Lines = std::vector<std::string>;
    const Lines input = {"KEY_DOWN|65", "WHEEL|0|1"};
    const Lines pads = {"PAD_ADDED|2|Pad"};
    const std::string axes = "PAD|2|0|0|0|0|0|0";
    const std::string frame = "FRAME|0.05|65|3,4|";
    struct Case
    {
        const char* announced; // null: a host of version 1
        Lines received;
    };
    // Key and wheel events go out only with "input", and pad lines only with "gamepad"; either way
    // they come before FRAME. The EXTENSIONS line lists input before gamepad whatever order the
    // host announced. PAD_ADDED is sent once, while the axes line precedes every FRAME. "quit"
    // adds nothing here.
    const Case cases[] = {
        {nullptr, {"START", frame, frame, "SHUTDOWN"}},
        {"quit", {"EXTENSIONS|quit", "START", frame, frame, "SHUTDOWN"}},
        {"input", {"EXTENSIONS|input", "START", input[0], input[1], frame, frame, "SHUTDOWN"}},
        {"gamepad", {"EXTENSIONS|gamepad", "START", pads[0], axes, frame, axes, frame, "SHUTDOWN"}},
        {"gamepad,input",
         {"EXTENSIONS|input,gamepad", "START", input[0], input[1], pads[0], axes, frame, axes, frame,
          "SHUTDOWN"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.announced ? c.announced : "version 1");
        if (c.announced)
        {
            Knob(StandIn::kExtensions, c.announced);
        }
        ScriptBridge bridge(Short());
        CapturedConsole console;
        ASSERT_TRUE(bridge.Start(config));
        bridge.SendStart();
        InputEvents& events = FrameInputEvents();
        SetKeyState(65, true);
        SetMousePosition(3, 4);
        events.AddKey(InputEventKind::KeyDown, 65);
        events.AddWheel(0.0f, 1.0f);
        events.AddPad(2, "Pad");
        bridge.ExchangeFrame(0.05f);
        EXPECT_TRUE(events.Events().empty());
        EXPECT_TRUE(events.PadEvents().empty());
        bridge.ExchangeFrame(0.05f);
        bridge.Shutdown();
        console.Stop();
        EXPECT_EQ(ReceivedLines(), c.received);
        // The pad is still registered in the shared event object and would appear in the next
        // case, so it is removed here, and any leftover events are cleared.
        events.RemovePad(2);
        events.ClearEvents();
    }
}

// A font file that the renderer loaded again is named back to the host, as
// its TEXT_DRAW lines named it, before the next FRAME; only with "fonts".
TEST_F(ScriptBridgeTest, AFontThatChangedIsNamedBeforeTheNextFrameToAHostThatAgreedFonts)
{
    // The three TEXT_DRAW lines name one font under two spellings and a second font that is never
    // reported as changed.
    Answer("TEXT_DRAW|0|1|0|0|16|255|255|255|255|0|0|0|fonts/a.ttf|A\n"
           "TEXT_DRAW|0|1|0|0|16|255|255|255|255|0|0|0|./fonts/a.ttf|B\n"
           "TEXT_DRAW|0|1|0|0|16|255|255|255|255|0|0|0|b.ttf|C\n");
    const std::string frame = "FRAME|0.05||0,0|";
    struct Case
    {
        const char* announced;
        std::vector<std::string> received;
    };
    const Case cases[] = {
        {"text,fonts",
         {"EXTENSIONS|text,fonts", "START", frame, "FONT_CHANGED|./fonts/a.ttf", "FONT_CHANGED|fonts/a.ttf",
          frame, "SHUTDOWN"}},
        {"text", {"EXTENSIONS|text", "START", frame, frame, "SHUTDOWN"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.announced);
        Knob(StandIn::kExtensions, c.announced);
        ScriptBridge bridge(Short());
        CapturedConsole console;
        ASSERT_TRUE(bridge.Start(config));
        bridge.SendStart();
        bridge.ExchangeFrame(0.05f);
        ASSERT_EQ(bridge.Frame().GetSnapshot().draws.size(), 3u);
        // draws[0].fontPath is the resolved path of "fonts/a.ttf". FONT_CHANGED then echoes each
        // spelling the host used for that file. "unused.ttf" was named by no draw, so it produces
        // no line.
        bridge.SendFontsChanged({bridge.Frame().GetSnapshot().draws[0].fontPath, project / "unused.ttf"});
        bridge.ExchangeFrame(0.05f);
        bridge.Shutdown();
        console.Stop();
        std::vector<std::string> received = ReceivedLines();
        // Only with "fonts" agreed are there 7 lines. The two FONT_CHANGED lines at indexes 3 and
        // 4 are sorted before comparing, which puts "./fonts/a.ttf" before "fonts/a.ttf".
        if (received.size() == 7)
        {
            std::sort(received.begin() + 3, received.begin() + 5); // in no set order
        }
        EXPECT_EQ(received, c.received);
    }
}

// --- The child ends on its own -------------------------------------------

TEST_F(ScriptBridgeTest, AChildThatExitsBeforeReadyFailsTheStartAtOnce)
{
    // The child exits with code 2 before READY. The bridge sees the exit and fails at once instead
    // of waiting out the 60 s ready time-out, printing the exit code before the ready error.
    Knob(StandIn::kExitAt, "before-ready");
    Knob(StandIn::kExitCode, "2");
    ScriptBridge bridge(Long());
    CapturedConsole console;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(bridge.Start(config));
    const double elapsed = MillisecondsSince(start);
    console.Stop();
    EXPECT_LT(elapsed, 30000.0) << "did not wait for the 60 s time-out";
    EXPECT_EQ(console.err,
              "[Error] Script host exited with code 2.\n[Error] Script host did not become ready.\n");
    EXPECT_TRUE(IsReaped(RecordedPid()));
}

TEST_F(ScriptBridgeTest, AChildThatExitsIsReportedOnceAndNoWaitWaitsForIt)
{
    Knob(StandIn::kExitAt, "start");
    Knob(StandIn::kExitCode, "3");
    // The child exits at START after a complete LOG line and a fragment with no line end. The LOG
    // is printed at Error level and the fragment as a host line. The exit is reported only once
    // across twenty more frames, and none of those frames waits out its 60 s time-out.
    Knob(StandIn::kExitText, "LOG|Error|last words\nno line end");
    ScriptBridge bridge(Long());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    const auto start = std::chrono::steady_clock::now();
    bridge.SendStart();
    for (int frame = 0; frame < 20; ++frame)
    {
        bridge.ExchangeFrame(0.016f);
        EXPECT_FALSE(bridge.Frame().IsEndFrameReceived());
    }
    const double elapsed = MillisecondsSince(start);
    const long id = RecordedPid();
    bridge.Shutdown();
    console.Stop();
    EXPECT_LT(elapsed, 30000.0) << "no wait ran to its 60 s time-out";
    EXPECT_TRUE(bridge.HasChildEnded());
    // Its last output first, then its end, once.
    EXPECT_EQ(console.err, "[Error] last words\n[Error] Script host exited with code 3.\n");
    EXPECT_EQ(console.out, "[Info] C# script host started.\n[Info] [ScriptHost] no line end\n");
    EXPECT_TRUE(IsReaped(id));
}

TEST_F(ScriptBridgeTest, AChildEndedByASignalIsReportedWithIt)
{
    // The first frame still gets its END_FRAME; the child then dies by signal 9 at a later frame.
    // The report names the signal rather than an exit code.
    Knob(StandIn::kExitAt, "frame:2");
    Knob(StandIn::kExitSignal, "9");
    ScriptBridge bridge(Long());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.ExchangeFrame(0.016f);
    EXPECT_TRUE(bridge.Frame().IsEndFrameReceived());
    bridge.ExchangeFrame(0.016f);
    bridge.ExchangeFrame(0.016f);
    const long id = RecordedPid();
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(console.err, "[Error] Script host was terminated by signal 9.\n");
    EXPECT_TRUE(IsReaped(id));
}

// --- Shutdown grace --------------------------------------------------------

TEST_F(ScriptBridgeTest, AChildThatTakesPartOfTheGraceIsNotKilled)
{
    // A child that needs 100 ms of the 300 ms grace still records its own orderly shutdown, which
    // shows it was not killed.
    Knob(StandIn::kShutdownDelayMs, "100");
    ScriptBridge bridge(Short());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    const long id = bridge.ChildId();
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(Recorded(StandIn::kEventsFile), "shutdown\n");
    EXPECT_TRUE(IsReaped(id));
}

TEST_F(ScriptBridgeTest, AChildThatIgnoresShutdownIsKilledAndReapedAfterTheGrace)
{
    // With the engine's default grace, Shutdown waits at least 300 ms before killing the child.
    // The empty events file shows the child never reached its own shutdown.
    Knob(StandIn::kIgnoreShutdown, "1");
    ScriptBridge bridge; // the engine's own grace
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    const long id = bridge.ChildId();
    const auto start = std::chrono::steady_clock::now();
    bridge.Shutdown();
    const double elapsed = MillisecondsSince(start);
    console.Stop();
    EXPECT_GE(elapsed, 300.0);
    EXPECT_EQ(ReceivedLines(), (std::vector<std::string>{"SHUTDOWN"}));
    EXPECT_EQ(Recorded(StandIn::kEventsFile), "") << "killed: it never got to its end of input";
    EXPECT_TRUE(IsReaped(id)) << "no zombie, no orphan";
    EXPECT_EQ(console.err, "") << "a child stopped by the engine is not an error";
}

TEST_F(ScriptBridgeTest, TheRuntimeDrivesTheBridgeAndShutsDownOnDestruction)
{
    Answer("RECT|1|2|3|4|5|6|7\n");
    long id = -1;
    CapturedConsole console;
    {
        // ScriptRuntime passes Start, SendStart and Update through to its bridge and exposes the
        // snapshot through GetFrame. Its destructor at the end of this block sends SHUTDOWN and
        // reaps the child.
        ScriptRuntime runtime(Short());
        ASSERT_TRUE(runtime.Start(config));
        runtime.SendStart();
        runtime.Update(0.016f);
        EXPECT_EQ(runtime.GetFrame().rects.size(), 1u);
        EXPECT_TRUE(runtime.GetBridge().Frame().IsEndFrameReceived());
        id = runtime.GetBridge().ChildId();
    }
    console.Stop();
    EXPECT_TRUE(IsReaped(id));
    EXPECT_EQ(ReceivedLines(), (std::vector<std::string>{"START", "FRAME|0.016||0,0|", "SHUTDOWN"}));
}

// --- A child that misbehaves -----------------------------------------------

TEST_F(ScriptBridgeTest, AChildWritingWithoutPauseCannotHoldAFramePastItsTimeOut)
{
    // Log lines cost the engine far more than the child: its output
    // never runs dry.
    Knob(StandIn::kFlood, "frame:1");
    Knob(StandIn::kFloodLine, "LOG|Info|flood");
    Answer("RECT|1|2|3|4|5|6|7\n");
    ScriptBridgeTimeouts timeouts = Short();
    // Each of five frames must end at its 200 ms wait while the child keeps writing. The total
    // therefore lies between 1000 ms and 1000 ms plus 2 s of slack, and the flood lines are still
    // printed.
    timeouts.frame = 200ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    const auto start = std::chrono::steady_clock::now();
    constexpr int kFrames = 5;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        bridge.ExchangeFrame(0.016f);
    }
    const double elapsed = MillisecondsSince(start);
    const long id = bridge.ChildId();
    bridge.Shutdown();
    console.Stop();
    EXPECT_GE(elapsed, kFrames * 200.0);
    EXPECT_LT(elapsed, kFrames * 200.0 + 2000.0) << "each frame ends at its time-out, give or take one read";
    EXPECT_GT(Occurrences(console.out, "[Info] flood\n"), 0u);
    EXPECT_TRUE(IsReaped(id));
}

TEST_F(ScriptBridgeTest, AChildWritingWithoutPauseCannotHoldTheStart)
{
    // The child floods output before READY, yet the start still fails once its 300 ms ready wait
    // and the shutdown grace have passed.
    Knob(StandIn::kFlood, "before-ready");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.ready = 300ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(bridge.Start(config));
    const double elapsed = MillisecondsSince(start);
    console.Stop();
    // The ready wait, the shutdown grace, and slack for a slow machine.
    EXPECT_LT(elapsed, 300.0 + 300.0 + 2000.0);
    EXPECT_EQ(console.err, "[Error] Script host did not become ready.\n");
    EXPECT_TRUE(IsReaped(RecordedPid()));
}

TEST_F(ScriptBridgeTest, AnOverlongLineIsDroppedWithOneWarning)
{
    // A 3,000,000-byte line exceeds the 1,048,576-byte limit. While discarding it, the assembler
    // keeps at most limit + 1 bytes pending and warns once. Later lines, READY among them, are
    // handled normally.
    Knob(StandIn::kLongLine, "3000000");
    ScriptBridge bridge(Short());
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    EXPECT_LE(BridgeTestAccess::Lines(bridge.Frame()).PendingSize(), LineAssembler::kMaxLineLength + 1);
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(
        console.out,
        "[Warn] Script host line longer than 1048576 bytes was dropped.\n[Info] C# script host started.\n");
}

TEST_F(ScriptBridgeTest, WritesNeverBlockOnAChildThatDoesNotRead)
{
    // The child never reads its input. 3000 lines of 1000 bytes overfill the pipe, so the excess
    // waits in a buffer capped at kMaxPendingInput, the rest is dropped, and the not-reading error
    // is printed once across every send and both frames.
    Knob(StandIn::kNoRead, "1");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 50ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    const std::string line(1000, 'L');
    for (int i = 0; i < 3000; ++i) // 3 MB, far more than a pipe holds
    {
        BridgeTestAccess::SendLine(bridge, line);
    }
    EXPECT_LE(BridgeTestAccess::PendingInputSize(bridge), ScriptBridge::kMaxPendingInput);
    EXPECT_GT(BridgeTestAccess::PendingInputSize(bridge), 0u);
    bridge.ExchangeFrame(0.016f);
    bridge.ExchangeFrame(0.016f);
    const long id = bridge.ChildId();
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(
        Occurrences(console.err, "[Error] Script host is not reading its input; lines are being dropped.\n"),
        1u);
    EXPECT_EQ(console.err, "[Error] Script host is not reading its input; lines are being dropped.\n");
    EXPECT_TRUE(IsReaped(id));
}

TEST_F(ScriptBridgeTest, AChildThatClosedItsInputNeverEndsTheEngine)
{
    // The child closes its input. Writes to the closed pipe fail without ending the engine, and
    // five frames of failed writes print one error line.
    Knob(StandIn::kCloseInput, "1");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 50ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    std::this_thread::sleep_for(200ms); // let it close its input
    for (int frame = 0; frame < 5; ++frame)
    {
        bridge.ExchangeFrame(0.016f); // each write meets a closed pipe
    }
    const long id = bridge.ChildId();
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(console.err, "[Error] Script host is not reading its input; lines are being dropped.\n");
    EXPECT_TRUE(IsReaped(id));
}

} // namespace
} // namespace Marrowvane

namespace Marrowvane
{
namespace
{

// LateAnswerTest only groups the tests about answers that come late. It adds nothing to the
// fixture.
class LateAnswerTest : public ScriptBridgeTest
{
};

TEST_F(LateAnswerTest, AMissedReloadFrameIsReportedWithTheTimeItWasWaitedFor)
{
    // With "reload" agreed and frame 1 missing its END_FRAME, the frame after RequestReload waits
    // the 300 ms reload time-out instead of the 100 ms frame wait. The warning names that time and
    // frame 1.
    Knob(StandIn::kExtensions, "reload");
    Knob(StandIn::kSkipEndFrame, "1");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 100ms;
    timeouts.reload = 300ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    ASSERT_TRUE(bridge.RequestReload());
    bridge.ExchangeFrame(0.016f);
    bridge.Shutdown();
    console.Stop();
    EXPECT_NE(console.out.find("[Warn] Script host did not answer frame 1 within 300 ms.\n"),
              std::string::npos)
        << console.out;
}

TEST_F(LateAnswerTest, WaitingForEveryAnswerTakesALateAnswerAsTheFramesOwn)
{
    Answer("RECT|1|2|3|4|5|6|7\n");
    // With waitForEveryAnswer, frame 2 keeps waiting past the 100 ms frame wait for its own 800
    // ms-late END_FRAME. Every frame therefore has one rect, no warning is printed and the answer
    // limit is never hit.
    Knob(StandIn::kDelayFrame, "2:800");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 100ms;
    timeouts.waitForEveryAnswer = true;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.SendStart();
    for (int frame = 1; frame <= 3; ++frame)
    {
        bridge.ExchangeFrame(0.016f);
        EXPECT_TRUE(bridge.Frame().IsEndFrameReceived()) << frame;
        EXPECT_EQ(bridge.Frame().GetSnapshot().rects.size(), 1u) << frame;
    }
    EXPECT_FALSE(bridge.IsAnswerLimitHit());
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(console.out.find("did not answer"), std::string::npos) << console.out;
    EXPECT_EQ(console.err, "");
}

TEST_F(LateAnswerTest, WaitingForEveryAnswerEndsAtTheLimitWithOneLine)
{
    Answer("RECT|1|2|3|4|5|6|7\n");
    // answerLimit caps the wait at 300 ms. Frame 2 never sends END_FRAME, so the second exchange
    // hits the limit, sets IsAnswerLimitHit and prints one error on stderr.
    Knob(StandIn::kSkipEndFrame, "2");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.waitForEveryAnswer = true;
    timeouts.answerLimit = 300ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.ExchangeFrame(0.016f);
    EXPECT_FALSE(bridge.IsAnswerLimitHit());
    bridge.ExchangeFrame(0.016f);
    EXPECT_TRUE(bridge.IsAnswerLimitHit());
    bridge.Shutdown();
    console.Stop();
    EXPECT_EQ(console.err,
              "[Error] Script host did not answer frame 2 within 300 ms; the run ends, since its "
              "pictures could no longer be exact.\n");
    EXPECT_EQ(console.out.find("did not answer"), std::string::npos) << console.out;
}

// Every frame's answer is one FILL; frame 2's comes 800 ms late. With "draw"
// agreed no frame shows two (a late answer's draws with the next one's) or
// none (a missed frame keeps the last complete frame's).
TEST_F(LateAnswerTest, WithDrawALateAnswerIsNeitherDrawnTwiceNorLeftBlank)
{
    // FILL is a draw line. The LOG line lets every answer be counted, the late one included.
    Answer("FILL|0|1|1|2|3|4|5|6|7|255\nLOG|Info|answered\n");
    Knob(StandIn::kExtensions, "draw");
    Knob(StandIn::kDelayFrame, "2:800");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 100ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.SendStart();
    bridge.ExchangeFrame(0.016f);
    ASSERT_TRUE(bridge.Frame().IsEndFrameReceived());
    bool missed = false;
    // The host catches up once its late answer is out: its next answers come
    // at once. Each frame shows exactly one frame's draws.
    for (int frame = 2; frame <= 200 && !(missed && bridge.Frame().IsEndFrameReceived()); ++frame)
    {
        bridge.ExchangeFrame(0.016f);
        missed = missed || !bridge.Frame().IsEndFrameReceived();
        ASSERT_EQ(bridge.Frame().GetSnapshot().draws.size(), 1u) << "frame " << frame;
    }
    EXPECT_TRUE(missed);
    EXPECT_TRUE(bridge.Frame().IsEndFrameReceived());
    // FramesSent counts the FRAME lines sent. Matching it with the number of "answered" lines
    // shows that the late answer's lines were handled, not dropped.
    const std::int64_t frames = bridge.Frame().FramesSent();
    bridge.Shutdown();
    console.Stop();
    // The late answer's other lines still count.
    EXPECT_EQ(Occurrences(console.out, "[Info] answered\n"), static_cast<std::size_t>(frames)) << console.out;
}

// A host of "draw" that leaves out one END_FRAME is counted afresh once it
// answers and falls silent, instead of staying one answer behind for good.
TEST_F(LateAnswerTest, WithDrawALeftOutEndFrameIsNotWaitedForEver)
{
    // Frame 2's END_FRAME is left out, so one answer goes missing. Within 100 frames the bridge
    // must still reach three answered frames in a row, each with exactly one draw.
    Answer("FILL|0|1|1|2|3|4|5|6|7|255\n");
    Knob(StandIn::kExtensions, "draw");
    Knob(StandIn::kSkipEndFrame, "2");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 200ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.SendStart();
    bridge.ExchangeFrame(0.016f);
    bridge.ExchangeFrame(0.016f);
    EXPECT_FALSE(bridge.Frame().IsEndFrameReceived());
    int answeredInARow = 0;
    for (int frame = 3; frame <= 100 && answeredInARow < 3; ++frame)
    {
        bridge.ExchangeFrame(0.016f);
        answeredInARow = bridge.Frame().IsEndFrameReceived() ? answeredInARow + 1 : 0;
        if (answeredInARow > 0)
        {
            EXPECT_EQ(bridge.Frame().GetSnapshot().draws.size(), 1u) << "frame " << frame;
        }
    }
    EXPECT_EQ(answeredInARow, 3);
    bridge.Shutdown();
    console.Stop();
}

// A host of version 1 keeps the rule it always had: a late answer's lines
// land in the frame during whose wait they arrive.
TEST_F(LateAnswerTest, WithoutDrawALateAnswerLandsInTheNextFrame)
{
    // No extension is announced, so this is a version 1 host. Frames stay empty and missed until
    // one of them reads the late answer, and that frame shows its rect.
    Answer("RECT|1|2|3|4|5|6|7\n");
    Knob(StandIn::kDelayFrame, "2:800");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.frame = 100ms;
    ScriptBridge bridge(timeouts);
    CapturedConsole console;
    ASSERT_TRUE(bridge.Start(config));
    bridge.SendStart();
    bridge.ExchangeFrame(0.016f);
    bridge.ExchangeFrame(0.016f);
    EXPECT_FALSE(bridge.Frame().IsEndFrameReceived());
    EXPECT_TRUE(bridge.Frame().GetSnapshot().rects.empty());
    bool answered = false;
    for (int frame = 3; frame <= 200 && !answered; ++frame)
    {
        bridge.ExchangeFrame(0.016f);
        answered = bridge.Frame().IsEndFrameReceived();
        EXPECT_EQ(bridge.Frame().GetSnapshot().rects.empty(), !answered);
    }
    EXPECT_TRUE(answered);
    bridge.Shutdown();
    console.Stop();
}

} // namespace
} // namespace Marrowvane

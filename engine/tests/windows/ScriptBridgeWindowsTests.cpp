// The script bridge on Windows, end to end over real pipes with the
// stand-in script host as dotnet.exe in a DOTNET_ROOT whose name is not
// ASCII: the handshakes, a frame, the shutdown, and the misbehaviours.
#include "script/ScriptBridge.h"

#include "script/BridgeTestAccess.h"
#include "script/ScriptHostCommand.h"

#include "core/FileSystem.h"
#include "platform/InputState.h"
#include "support/StandInScriptHost.h"
#include "windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
using Testing::WriteWhole;

namespace fs = std::filesystem;

// The timeouts are short so the failure tests end quickly; ready gets the most room because it
// covers starting the child process, and single tests shrink it further.
ScriptBridgeTimeouts Short()
{
    ScriptBridgeTimeouts timeouts;
    timeouts.ready = 10000ms;
    timeouts.started = 5000ms;
    timeouts.frame = 500ms;
    timeouts.shutdownGrace = 300ms;
    return timeouts;
}

class ScriptBridgeWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each knob is cleared first so values in the runner's own environment cannot change how
        // the child behaves; the child inherits the system copy that ScopedWideEnvironment sets.
        for (const char* knob : StandIn::kAllKnobs)
        {
            environment.Unset(Wide(knob));
        }
        const fs::path dotnetRoot = temporary.Path() / L"dotnet \u00e5";
        fs::create_directories(dotnetRoot);
        // The test host program is copied in as dotnet.exe under a non-ASCII DOTNET_ROOT, so the
        // bridge reaches it through the dotnet locator.
        fs::copy_file(PathFromUtf8(MARROWVANE_STAND_IN_HOST), dotnetRoot / "dotnet.exe");
        environment.Set(L"DOTNET_ROOT", dotnetRoot.wstring());
        project = temporary.Path() / L"Sp\u00eal";
        fs::create_directories(project);
        config.projectDirectory = project;
        config.scriptHostPath = temporary.Path() / "Marrowvane.ScriptHost.dll";
        config.gameAssemblyPath = project / L"J\u00e9u.dll";
        config.mainClass = "Game.Main";
        config.startScene = "Main";
        // The child receives this value as "0.016667" among its arguments, which the first test
        // looks for.
        config.fixedDeltaTime = 1.0f / 60.0f;
        // Input state is global, so it is reset in SetUp and TearDown to keep one test's input out
        // of the next.
        ResetInputStateForTests();
    }
    void TearDown() override { ResetInputStateForTests(); }

    void Knob(const char* knob, const std::string& value) { environment.Set(Wide(knob), Wide(value)); }
    fs::path Recorded(const char* file) const { return recordRoot / file; }

    ScopedWideEnvironment environment;
    WideTemporaryDirectory temporary;
    fs::path project;
    // The record folder lies outside the temporary folder and is keyed by process id; each test
    // that uses it removes it itself.
    fs::path recordRoot =
        fs::temp_directory_path() / ("marrowvane-bridge-" + std::to_string(::GetCurrentProcessId()));
    ScriptHostConfig config;
};

TEST_F(ScriptBridgeWindowsTest, HandshakesFramesAndShutsDownOverRealPipes)
{
    Knob(StandIn::kRecordDir, PathToUtf8(recordRoot));
    // The answer file sits beside the record folder in the system temp folder, also named by
    // process id.
    const fs::path answer =
        recordRoot.parent_path() / ("answer-" + std::to_string(::GetCurrentProcessId()) + ".txt");
    // One line ends in CRLF and the other in LF, the texture name is UTF-8 and the booleans differ
    // in case, so the parser must handle all of these; the texture path is expected back resolved
    // against the project folder.
    WriteWhole(answer,
               "RECT|10|20|30|40|255|0|0\r\nSPRITE|0|0|32|32|255|255|255|\xC3\xA9t\xC3\xA9.png|True|false\n");
    Knob(StandIn::kAnswerFile, PathToUtf8(answer));
    {
        ScriptBridge bridge(Short());
        ASSERT_TRUE(bridge.Start(config));
        bridge.SendStart();
        EXPECT_TRUE(bridge.Frame().IsStartedReceived());
        bridge.ExchangeFrame(1.0f / 60.0f);
        EXPECT_TRUE(bridge.Frame().IsEndFrameReceived());
        const FrameSnapshot& snapshot = bridge.Frame().GetSnapshot();
        ASSERT_EQ(snapshot.rects.size(), 1u);
        EXPECT_EQ(snapshot.rects[0].width, 30.0f);
        ASSERT_EQ(snapshot.sprites.size(), 1u);
        EXPECT_EQ(snapshot.sprites[0].texturePath, project / L"\u00e9t\u00e9.png");
        bridge.Shutdown();
        EXPECT_FALSE(BridgeTestAccess::IsChildRunning(bridge));
    }
    fs::remove(answer);
    // The child's arguments, in UTF-8 from its UTF-16 command line.
    const std::string argv = ReadWhole(Recorded(StandIn::kArgvFile));
    // Arguments are recorded as NUL-terminated UTF-8 strings, so the trailing NUL makes the match
    // cover a whole argument.
    EXPECT_NE(argv.find(PathToUtf8(config.gameAssemblyPath) + '\0'), std::string::npos) << argv;
    // The project folder, the start scene and the fixed delta must appear as consecutive
    // arguments.
    EXPECT_NE(argv.find(PathToUtf8(project) + '\0' + "Main" + '\0' + "0.016667" + '\0'), std::string::npos);
    EXPECT_EQ(ReadWhole(Recorded(StandIn::kCwdFile)), PathToUtf8(project));
    // Only a shutdown event may be recorded; any other event would break the exact comparison.
    EXPECT_EQ(ReadWhole(Recorded(StandIn::kEventsFile)), "shutdown\n");
    std::error_code error;
    fs::remove_all(recordRoot, error);
}

// The host never reports ready and ignores shutdown, so Start must fail after the 300 ms ready
// timeout and still leave no child running.
TEST_F(ScriptBridgeWindowsTest, AHostThatNeverAnswersFailsTheStartAndIsEnded)
{
    Knob(StandIn::kReady, "none");
    Knob(StandIn::kIgnoreShutdown, "1");
    ScriptBridgeTimeouts timeouts = Short();
    timeouts.ready = 300ms;
    ScriptBridge bridge(timeouts);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bridge.Start(config));
    const std::string errors = testing::internal::GetCapturedStderr();
    // The comparison is exact, so any additional message on stderr fails the test.
    EXPECT_EQ(errors, "[Error] Script host did not become ready.\n");
    EXPECT_FALSE(BridgeTestAccess::IsChildRunning(bridge));
}

// The host exits with code 3 at its second frame; the loop allows up to 20 exchanges for the
// bridge to notice, with stderr captured so the bridge's messages stay out of the test output.
TEST_F(ScriptBridgeWindowsTest, AHostThatExitsEarlyIsNoticedAndFramesNoLongerWait)
{
    Knob(StandIn::kExitAt, "frame:2");
    Knob(StandIn::kExitCode, "3");
    ScriptBridge bridge(Short());
    ASSERT_TRUE(bridge.Start(config));
    bridge.SendStart();
    bridge.ExchangeFrame(0.016f);
    EXPECT_TRUE(bridge.Frame().IsEndFrameReceived());
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 20 && !bridge.HasChildEnded(); ++frame)
    {
        bridge.ExchangeFrame(0.016f);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bridge.HasChildEnded());
    EXPECT_FALSE(BridgeTestAccess::IsChildRunning(bridge));
}

TEST_F(ScriptBridgeWindowsTest, AProjectsOwnScriptHostGetsItsArgumentsByteForByte)
{
    // No dotnet: the project's own program is started in its place, from a
    // folder with blanks and non-ASCII letters, relative to the project.
    environment.Unset(L"DOTNET_ROOT");
    Knob(StandIn::kRecordDir, PathToUtf8(recordRoot));
    fs::create_directories(project / L"b\u00efn dir");
    fs::copy_file(PathFromUtf8(MARROWVANE_STAND_IN_HOST), project / L"b\u00efn dir" / "host.exe");
    // Arguments that the C runtime's quoting must carry: blanks, quotes,
    // backslashes before a quote and at the end, an empty one.
    const std::vector<std::string> odd = {"a b",           "say \"hi\"", "C:\\dir\\",
                                          "back\\\"slash", "",           "\xC3\xA9t\xC3\xA9"};
    // The program is a relative path with a blank and non-ASCII letters, which
    // ProjectCommandLaunch resolves against the project folder.
    config.command = {"./b\xC3\xAFn dir/host.exe"};
    config.command.insert(config.command.end(), odd.begin(), odd.end());
    {
        ScriptBridge bridge(Short());
        ASSERT_TRUE(bridge.Start(config));
        bridge.SendStart();
        EXPECT_TRUE(bridge.Frame().IsStartedReceived());
        bridge.Shutdown();
    }
    // The expected arguments come from ProjectCommandLaunch itself, so the test checks that the
    // child receives exactly what the launch built, byte for byte, after its first element is
    // checked as the resolved absolute program path.
    std::vector<std::string> expected = ProjectCommandLaunch(config).arguments;
    EXPECT_EQ(PathFromUtf8(expected.front()), project / L"b\u00efn dir" / "host.exe");
    std::string joined;
    for (const std::string& argument : expected)
    {
        joined += argument + '\0';
    }
    EXPECT_EQ(ReadWhole(Recorded(StandIn::kArgvFile)), joined);
    EXPECT_EQ(ReadWhole(Recorded(StandIn::kCwdFile)), PathToUtf8(project));
    std::error_code error;
    fs::remove_all(recordRoot, error);
}

TEST_F(ScriptBridgeWindowsTest, AProjectsOwnScriptHostThatCannotStartIsNamed)
{
    // PATH holds only the empty temporary folder, so a bare program name cannot be found there.
    environment.Set(L"PATH", temporary.Path().wstring());
    struct Case
    {
        std::string program;
        std::string reason;
    };
    // A bare name is looked up on PATH, while a name starting with "./" is resolved in the project
    // folder and reported as missing.
    const Case cases[] = {
        {"no-such-host", "no program of that name on PATH could be run (one in the project folder is written "
                         "\"./no-such-host\")."},
        {"./missing.exe", PathToUtf8(project / "missing.exe") + " does not exist."},
    };
    for (const Case& item : cases)
    {
        config.command = {item.program};
        ScriptBridge bridge(Short());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(bridge.Start(config));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[Error] Could not start the script host \"" + item.program +
                      "\" that project.json's \"scriptHost\" names: " + item.reason + "\n");
    }
}

// DOTNET_ROOT is removed and the profile, Program Files and PATH all point at the empty temporary
// folder, so no dotnet.exe exists anywhere and Start must print both lines.
TEST_F(ScriptBridgeWindowsTest, NoDotnetAnywhereSaysSoAndNamesTheRuntimeAndDotnetRoot)
{
    environment.Unset(L"DOTNET_ROOT");
    environment.Set(L"USERPROFILE", temporary.Path().wstring());
    environment.Set(L"ProgramW6432", temporary.Path().wstring());
    environment.Set(L"ProgramFiles", temporary.Path().wstring());
    environment.Set(L"PATH", temporary.Path().wstring());
    ScriptBridge bridge(Short());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bridge.Start(config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Error] Could not start .NET script host. Make sure dotnet is available on PATH.\n"
              "[Error] The script host needs the .NET 8 runtime (8.0 or later); if dotnet is installed "
              "outside PATH, set DOTNET_ROOT to the folder that holds it.\n");
}

} // namespace
} // namespace Marrowvane

// The Application run in the test's own process against the stand-in script
// host, where a test needs what the engine executable does not offer: a
// shortened wait, or a look at the window once the run is over.
#include "app/Application.h"
#include "script/ScriptTestSupport.h"
#include "support/StandInScriptHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace Marrowvane
{
namespace
{

using namespace std::chrono_literals;
using Testing::TemporaryDirectory;

// Creates the parent folders first, because the project and script host files lie several folders
// deep in the temporary directory.
void WriteWholeFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    Testing::WriteWholeFile(path, content);
}

class ApplicationRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        environment.Set("DOTNET_ROOT", MARROWVANE_FAKE_DOTNET_DIR);
        environment.Set("SDL_VIDEODRIVER", "offscreen");
        for (const char* knob : StandIn::kAllKnobs)
        {
            environment.Unset(knob);
        }
        environment.Set(StandIn::kRecordDir, (temporary.Path() / "record").string());
        // The project sits under layout/samples/Game, and the script host file is written under
        // layout/engine/csharp in the same tree.
        project = temporary.Path() / "layout" / "samples" / "Game";
        WriteWholeFile(project / "project.json", R"({
  "name": "Game",
  "mainClass": "Game.Main",
  "mainAssembly": "Game.dll",
  "width": 64,
  "height": 48,
  "enableFrameLimiter": false
})");
        // Only the presence of these files matters: the start-up checks report a missing game
        // assembly or script host by name.
        WriteWholeFile(project / "Game.dll", "not really an assembly");
        WriteWholeFile(temporary.Path() / "layout/engine/csharp/ScriptHost/bin/Debug/net8.0" /
                           "Marrowvane.ScriptHost.dll",
                       "not really an assembly");
    }

    void Answer(const std::string& lines)
    {
        const std::filesystem::path file = temporary.Path() / "answer.txt";
        WriteWholeFile(file, lines);
        environment.Set(StandIn::kAnswerFile, file.string());
    }

    Testing::ScopedEnvironment environment;
    TemporaryDirectory temporary;
    std::filesystem::path project;
};

TEST_F(ApplicationRun, AFixedStepRunEndsWithOneLineWhenAnAnswerPassesTheLimit)
{
    Answer("RECT|4|4|8|8|255|0|0\n");
    environment.Set(StandIn::kSkipEndFrame, "2");
    RunOptions options;
    options.headless = true;
    options.fixedDeltaTime = 0.01f;
    options.frames = 5;
    ScriptBridgeTimeouts timeouts;
    timeouts.answerLimit = 300ms; // the engine's own is 30 s
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::int32_t exitCode = 0;
    {
        Application application(options, timeouts);
        exitCode = application.Run(project);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 1) << out << err;
    // Exactly one error line is expected, with the shortened 300 ms limit named in it.
    EXPECT_EQ(err,
              "[Error] Script host did not answer frame 2 within 300 ms; the run ends, since its pictures "
              "could no longer be exact.\n")
        << out;
}

// The first host reads no text, the one F5 starts does: text input follows.
TEST_F(ApplicationRun, TextInputFollowsTheHostThatF5Started)
{
    // Each frame answers with a game error, while the first host agrees only to "errors" and a
    // later one to "errors,input".
    Answer("GAME_ERROR|1|Main.cs:7 (Game.Main.Update)|Boom\n");
    environment.Set(StandIn::kFirstExtensions, "errors");
    environment.Set(StandIn::kExtensions, "errors,input");
    const std::filesystem::path keys = temporary.Path() / "keys.replay";
    // F5 (0x74) goes down in frame 2; four frames.
    WriteWholeFile(keys, "MARROWVANE_REPLAY|1\n"
                         "FRAME|0.01||0,0|\n"
                         "KEY_DOWN|116\n"
                         "FRAME|0.01|116|0,0|\n"
                         "KEY_UP|116\n"
                         "FRAME|0.01||0,0|\n"
                         "FRAME|0.01||0,0|\n"
                         "END|4\n");
    RunOptions options;
    options.headless = true;
    options.replay = keys;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Kept after Run, so that the window can be asked afterwards whether text input is on.
    Application application(options);
    const std::int32_t exitCode = application.Run(project);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 0) << out << err;
    // Asserted, so the text input check runs only when a restart really happened.
    ASSERT_NE(out.find("Restarting the script host"), std::string::npos) << out;
    EXPECT_TRUE(application.GetWindow().IsTextInputOn());
}

} // namespace
} // namespace Marrowvane

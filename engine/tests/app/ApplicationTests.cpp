// End to end: the real engine executable, headless, with the stand-in script
// host behind the real dotnet lookup.
#include "app/EngineRunTest.h"

namespace Marrowvane
{
namespace
{

using namespace Testing;

// Each case is a start-up failure that must end the run with exit code 1 and exactly the expected
// error text, before the project starts running.
TEST_F(EngineRunTest, StartUpFailuresExitWithOneLine)
{
    struct Case
    {
        const char* name;
        // Changes the fresh fixture so that start-up fails.
        void (*prepare)(EngineRunTest&);
        // Builds the expected stderr from the fixture's paths, which change with each SetUp.
        std::string (*expected)(const EngineRunTest&);
    };
    const Case cases[] = {
        {"missing project",
         [](EngineRunTest& t) { t.launch.arguments.back() = (t.root / "nowhere").string(); },
         [](const EngineRunTest& t)
         { return "[Error] Could not open file: " + (t.root / "nowhere" / "project.json").string() + "\n"; }},
        {"no main class",
         [](EngineRunTest& t) { WriteFile(t.project / "project.json", R"({"name": "Game"})"); },
         [](const EngineRunTest&) { return std::string("[Error] project.json must define mainClass.\n"); }},
        {"missing script host", [](EngineRunTest& t) { std::filesystem::remove(t.scriptHost); },
         [](const EngineRunTest& t)
         {
             // The full path the engine looked in, rebuilt from root, so the message must name the
             // script host's location and not only its file name.
             return "[Error] Script host was not found: " +
                    (t.root / "elsewhere" /
                     "engine/csharp/ScriptHost/bin/Debug/net8.0/Marrowvane.ScriptHost.dll")
                        .string() +
                    "\n";
         }},
        {"missing game assembly", [](EngineRunTest& t) { std::filesystem::remove(t.project / "Game.dll"); },
         [](const EngineRunTest& t)
         { return "[Error] Game assembly was not found: " + (t.project / "Game.dll").string() + "\n"; }},
        {"both missing",
         [](EngineRunTest& t)
         {
             std::filesystem::remove(t.scriptHost);
             std::filesystem::remove(t.project / "Game.dll");
         },
         [](const EngineRunTest& t)
         {
             // With both files gone only the script host is reported: it is checked first, and
             // start-up stops there.
             return "[Error] Script host was not found: " +
                    (t.root / "elsewhere" /
                     "engine/csharp/ScriptHost/bin/Debug/net8.0/Marrowvane.ScriptHost.dll")
                        .string() +
                    "\n";
         }},
        {"dotnet not found",
         [](EngineRunTest& t)
         {
             // An empty folder to stand as the whole PATH.
             std::filesystem::create_directories(t.root / "empty-bin");
             // With DOTNET_ROOT and USERPROFILE gone, HOME pointed at root and PATH at the empty
             // folder, the lookup has nowhere to find dotnet, and two lines are expected.
             t.launch.environment["DOTNET_ROOT"] = std::nullopt;
             t.launch.environment["USERPROFILE"] = std::nullopt;
             t.launch.environment["HOME"] = t.root.string();
             t.launch.environment["PATH"] = (t.root / "empty-bin").string();
         },
         [](const EngineRunTest&)
         {
             return std::string(
                 "[Error] Could not start .NET script host. Make sure dotnet is available on PATH.\n"
                 "[Error] The script host needs the .NET 8 runtime (8.0 or later); if dotnet is installed "
                 "outside PATH, set DOTNET_ROOT to the folder that holds it.\n");
         }},
        {"no READY", [](EngineRunTest& t) { t.launch.environment[StandIn::kReady] = "none"; },
         [](const EngineRunTest&) { return std::string("[Error] Script host did not become ready.\n"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the files one case removes or the environment it changes
        // do not carry into the next.
        TearDown();
        SetUp();
        c.prepare(*this);
        const EngineRun run = Testing::RunEngine(launch);
        EXPECT_EQ(run.exitCode, 1) << Describe(run);
        EXPECT_EQ(run.err, c.expected(*this)) << Describe(run);
        // Start-up failed before the project ran, so no "Running project" line.
        EXPECT_EQ(run.out.find("Running project: "), std::string::npos) << Describe(run);
    }
}

TEST_F(EngineRunTest, RunsFramesThenShutsDownAndWritesTheLastFrame)
{
    std::filesystem::copy_file(std::filesystem::path(MARROWVANE_TEST_DATA_DIR) / "quad.png",
                               project / "quad.png");
    // A 64x48 camera, a red rect, a quad.png sprite of 20x20 at (20, 4) and a yellow debug rect of
    // 8x8 at (50, 30).
    WriteFile(root / "answer.txt", "CAMERA|0|0|1|64|48\n"
                                   "RECT|2|2|10|10|255|0|0\n"
                                   "SPRITE|20|4|20|20|9|9|9|quad.png\n"
                                   "DEBUG_RECT|50|30|8|8|255|255|0\n");
    launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
    const auto shot = root / "shots" / "last.png";
    launch.arguments = {"--headless", "--frames=5", "--screenshot=" + shot.string(), project.string()};

    const EngineRun run = Testing::RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.err, "") << Describe(run);
    EXPECT_NE(run.out.find("[Info] C# script host started.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[Info] Running project: Game\n"), std::string::npos) << run.out;

    const std::vector<std::string> received = ReceivedLines();
    // Seven lines: START, one FRAME for each of the five frames, then SHUTDOWN.
    ASSERT_EQ(received.size(), 7u) << ReadFile(record / StandIn::kReceivedFile);
    EXPECT_EQ(received.front(), "START");
    for (std::size_t i = 1; i <= 5; ++i)
    {
        EXPECT_TRUE(received[i].starts_with("FRAME|")) << received[i];
    }
    EXPECT_EQ(received.back(), "SHUTDOWN");

    const Picture picture(shot);
    ASSERT_TRUE(picture.Loaded()) << IMG_GetError();
    ASSERT_EQ(picture.Width(), 64);
    ASSERT_EQ(picture.Height(), 48);
    EXPECT_EQ(picture.At(63, 0), (Pixel{0x10, 0x20, 0x30})); // background
    EXPECT_EQ(picture.At(5, 5), (Pixel{255, 0, 0}));         // the rect
    // The sprite covers x 20 to 39 and y 4 to 23, so at 10 per texel (25, 9) falls in the top left
    // texel, (35, 9) top right, (25, 19) bottom left and (35, 19) bottom right.
    EXPECT_EQ(picture.At(25, 9), (Pixel{255, 0, 0}));        // each texel of the sprite as a 10x10 block
    EXPECT_EQ(picture.At(35, 9), (Pixel{0, 255, 0}));
    EXPECT_EQ(picture.At(25, 19), (Pixel{0, 0, 255}));
    EXPECT_EQ(picture.At(35, 19), (Pixel{255, 255, 255}));
    EXPECT_EQ(picture.At(50, 30), (Pixel{255, 255, 0}));      // the debug outline
    // Only the debug rect's outline is drawn: three pixels in, the background shows.
    EXPECT_EQ(picture.At(53, 33), (Pixel{0x10, 0x20, 0x30})); // and its inside
}

TEST_F(EngineRunTest, ACloseRequestEndsTheRunWithExitCodeZero)
{
    // The launch is ended after 1.5 s, as a close request would end it; the run must still exit
    // with 0 and send SHUTDOWN last.
    launch.terminateAfter = std::chrono::milliseconds(1500);
    const EngineRun run = Testing::RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_FALSE(FrameLines().empty());
    EXPECT_EQ(ReceivedLines().back(), "SHUTDOWN");
}

TEST_F(EngineRunTest, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    // A file stands where the screenshot's folder must be, so the folder cannot be made and the
    // write fails.
    WriteFile(root / "blocker", "a file where a folder should be");
    const auto shot = root / "blocker" / "shot.png";
    launch.arguments = {"--headless", "--frames=1", "--screenshot=" + shot.string(), project.string()};
    const EngineRun run = Testing::RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "[Error] Could not write screenshot: " + shot.string() + "\n");
}

TEST_F(EngineRunTest, TimeStepsAreFixedOrMeasuredThenClamped)
{
    struct Case
    {
        const char* name;
        const char* projectExtra;
        std::vector<std::string> options;
        std::vector<std::string> expectedSteps;
    };
    // A fixed step is used as given up to the maximum: 1 is clamped to 0.05, and a maxDeltaTime of
    // 0 makes each step 0.
    const Case cases[] = {
        {"fixed", "", {"--fixed-dt=0.025"}, {"0.025", "0.025", "0.025"}},
        {"fixed above the maximum", "", {"--fixed-dt=1"}, {"0.05", "0.05", "0.05"}},
        {"maximum of zero", R"(, "maxDeltaTime": 0)", {}, {"0", "0", "0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::string json = defaultProject;
        // Inserts the extra before the last closing brace, e.g. turning the default JSON's ending
        // into `, "maxDeltaTime": 0}`.
        json.insert(json.rfind('}'), c.projectExtra);
        WriteFile(project / "project.json", json);
        launch.arguments = c.options;
        // The case's options come first, then the common ones and the project as the last
        // argument.
        launch.arguments.insert(launch.arguments.end(), {"--headless", "--frames=3", project.string()});
        const EngineRun run = Testing::RunEngine(launch);
        ASSERT_EQ(run.exitCode, 0) << Describe(run);
        std::vector<std::string> steps;
        for (const std::string& line : FrameLines())
        {
            steps.push_back(TimeStepOf(line));
        }
        EXPECT_EQ(steps, c.expectedSteps);
    }
}

TEST_F(EngineRunTest, AFrameAfterASlowOneGetsTheLargestStep)
{
    launch.environment[StandIn::kDelayFrame] = "2:300";
    launch.arguments = {"--headless", "--frames=3", project.string()};
    const EngineRun run = Testing::RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    const std::vector<std::string> frames = FrameLines();
    ASSERT_EQ(frames.size(), 3u);
    // frames[2] is the third frame, the one after the delayed one.
    EXPECT_EQ(TimeStepOf(frames[2]), "0.05");
}

TEST_F(EngineRunTest, TheLimiterHoldsTheTargetFrameRate)
{
    std::string json = defaultProject;
    // Replaces the 27 characters of "enableFrameLimiter": false with a target of 20 frames a
    // second, i.e. 50 ms per frame, leaving the limiter to hold the rate.
    json.replace(json.find(R"("enableFrameLimiter": false)"), 27, R"("targetFps": 20)");
    WriteFile(project / "project.json", json);
    launch.arguments = {"--headless", "--frames=6", project.string()};
    const auto start = std::chrono::steady_clock::now();
    const EngineRun run = Testing::RunEngine(launch);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    // Six frames of 50 ms each cannot take less than 300 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
}

TEST(EngineCommandLine, HelpPrintsTheUsage)
{
    EngineLaunch launch;
    launch.arguments = {"--help"};
    const EngineRun run = Testing::RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--screenshot=PATH"), std::string::npos) << run.out;
}

// What run.sh asks before it builds the game's C# project: printed without a
// display, a script host or a project.json, and with no warning lines.
TEST(EngineCommandLine, PrintProjectPrintsTheProjectItWouldRunAndEnds)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string out;
    };
    // With no project given the default sample is printed. A project.json given as a positional
    // argument is printed as written, while --project gives its folder. In "--frames 10" the 10 is
    // taken as the project, and --bogus adds no warning because out must be exactly "10". A bare
    // project.json gives ".".
    const Case cases[] = {
        {{"--print-project"}, "samples/BasicGame\n"},
        {{"--print-project", "--headless", "games/A/project.json"}, "games/A/project.json\n"},
        {{"--project", "games/A/project.json", "--print-project"}, "games/A\n"},
        {{"--frames", "10", "--bogus", "--print-project"}, "10\n"},
        {{"--project", "project.json", "--print-project"}, ".\n"},
    };
    for (const Case& item : cases)
    {
        EngineLaunch launch;
        launch.arguments = item.arguments;
        // DISPLAY and WAYLAND_DISPLAY are removed, so the print must work without a display.
        launch.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
        const EngineRun run = Testing::RunEngine(launch);
        EXPECT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.out, item.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(EngineCommandLine, AnIgnoredArgumentIsOneWarningLine)
{
    EngineLaunch launch;
    // --bogus comes before --help: its warning must be the single line ahead of the usage.
    launch.arguments = {"--bogus", "--help"};
    const EngineRun run = Testing::RunEngine(launch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(
        run.out.starts_with("[Warn] Unknown option ignored: --bogus (--help lists the options)\nUsage:"))
        << run.out;
}

TEST(EngineCommandLine, ABadOptionValueIsOneErrorLine)
{
    EngineLaunch launch;
    // "many" is not a whole number of frames, so the run fails before it starts, with one line
    // that quotes the argument.
    launch.arguments = {"--frames=many"};
    const EngineRun run = Testing::RunEngine(launch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "[Error] --frames needs a whole number of frames of 1 or more: --frames=many\n");
}

} // namespace
} // namespace Marrowvane

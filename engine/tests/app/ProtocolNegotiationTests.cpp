// End to end: protocol version 2's negotiation, through the engine executable
// and the stand-in script host.
#include "app/EngineRunTest.h"

namespace Marrowvane
{
namespace
{

using namespace Testing;

TEST_F(EngineRunTest, TheEngineAnswersOnlyAnAnnouncementNamingWhatItKnows)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> announced;
        std::optional<std::string> answer; // the line before START, if any
        bool shownAsText;                  // the announcement as a [ScriptHost] line
    };
    const Case cases[] = {
        {"version 1 host", std::nullopt, std::nullopt, false},
        {"known among unknown", "bogus,quit,,quit", "EXTENSIONS|quit", false},
        {"all the engine knows", "draw,gamepad,quit,input", "EXTENSIONS|input,gamepad,draw,quit", false},
        {"nothing known", "bogus,QUIT", std::nullopt, true},
        {"empty list", "", std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.announced)
        {
            launch.environment[StandIn::kExtensions] = *c.announced;
        }
        launch.arguments = {"--headless", "--frames=2", project.string()};
        const EngineRun run = RunEngine(launch);
        ASSERT_EQ(run.exitCode, 0) << Describe(run);
        std::vector<std::string> expected;
        if (c.answer)
        {
            expected.push_back(*c.answer);
        }
        expected.push_back("START");
        const std::vector<std::string> received = ReceivedLines();
        ASSERT_GE(received.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + expected.size()), expected);
        EXPECT_EQ(run.out.find("[ScriptHost] EXTENSIONS|") != std::string::npos, c.shownAsText) << run.out;
    }
}

TEST_F(EngineRunTest, AFrameCarriesNoEventLinesWhenNothingHappenedWhateverWasAgreed)
{
    // Headless, no event reaches the window: a version 1 host's bytes are
    // today's, and a host of "input" and "gamepad" gets no line made up.
    launch.arguments = {"--headless", "--fixed-dt=0.05", "--frames=3", project.string()};
    const std::string frame = "FRAME|0.05||0,0|";
    struct Case
    {
        std::optional<std::string> announced;
        std::vector<std::string> received;
    };
    const Case cases[] = {
        {std::nullopt, {"START", frame, frame, frame, "SHUTDOWN"}},
        {"input,gamepad", {"EXTENSIONS|input,gamepad", "START", frame, frame, frame, "SHUTDOWN"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.announced.value_or("version 1"));
        if (c.announced)
        {
            launch.environment[StandIn::kExtensions] = *c.announced;
        }
        const EngineRun run = RunEngine(launch);
        ASSERT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_EQ(ReceivedLines(), c.received);
    }
}

TEST_F(EngineRunTest, QuitEndsTheRunOnlyWhenAgreed)
{
    WriteFile(root / "answer.txt", "RECT|0|0|4|4|255|0|0\nQUIT\n");
    const auto shot = root / "shot.png";
    launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
    launch.arguments = {"--headless", "--frames=5", "--screenshot=" + shot.string(), project.string()};

    // A version 1 host's QUIT is an ordinary line.
    EngineRun run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(FrameLines().size(), 5u);
    EXPECT_NE(run.out.find("[ScriptHost] QUIT\n"), std::string::npos) << run.out;

    // Agreed, it ends the run after the frame that asked, drawn and shown.
    launch.environment[StandIn::kExtensions] = "quit";
    run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(FrameLines().size(), 1u);
    EXPECT_EQ(ReceivedLines().back(), "SHUTDOWN");
    const Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.At(1, 1), (Pixel{255, 0, 0}));
}

TEST_F(EngineRunTest, AgreedDrawLinesAreDrawnByLayerInWorldAndScreenSpace)
{
    std::filesystem::copy_file(std::filesystem::path(MARROWVANE_TEST_DATA_DIR) / "quad.png",
                               project / "quad.png");
    // The camera looks at world (100, 100); the screen-space bar stays put.
    WriteFile(root / "answer.txt",
              "CAMERA|100|100|1|64|48\n"
              "FILL|9|1|0|0|64|4|0|0|255|255\n"
              "RECT|100|100|20|20|255|0|0\n"
              "FILL|-1|0|100|100|64|48|0|255|0|255\n"
              "IMAGE|1|0|120|100|20|20|255|255|255|255|1|1|1|0|1|1|1|0|0|0|0|quad.png\n");
    launch.environment[StandIn::kAnswerFile] = (root / "answer.txt").string();
    launch.environment[StandIn::kExtensions] = "draw";
    const auto shot = root / "shot.png";
    launch.arguments = {"--headless", "--frames=2", "--screenshot=" + shot.string(), project.string()};
    const EngineRun run = RunEngine(launch);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    const Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.At(30, 2), (Pixel{0, 0, 255}));  // layer 9, screen space, over all
    EXPECT_EQ(picture.At(10, 10), (Pixel{255, 0, 0})); // RECT: layer 0 over layer -1
    EXPECT_EQ(picture.At(40, 30), (Pixel{0, 255, 0})); // layer -1 fills the view
    EXPECT_EQ(picture.At(30, 10), (Pixel{0, 0, 255})); // the quad's bottom-left texel, alone
}

} // namespace
} // namespace Marrowvane

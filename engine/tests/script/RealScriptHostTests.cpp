// The script bridge with the real .NET script host running BasicGame.
#include "platform/InputState.h"
#include "script/BridgeTestAccess.h"
#include "script/ScriptBridge.h"
#include "support/RealScriptHost.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Marrowvane
{
namespace
{

TEST(RealScriptHost, BasicGameAnswersSixtyFramesAndShutsDownWithinTheGrace)
{
    // Without dotnet the host process cannot be launched at all, so the test is skipped rather
    // than failed.
    if (!Testing::DotnetOnPath())
    {
        GTEST_SKIP() << "dotnet is not installed, so the .NET script host cannot run here";
    }
    // The built host and game must already exist. The message names the script that builds them
    // and the path that was looked for.
    ASSERT_TRUE(std::filesystem::exists(Testing::BuiltScriptHost()))
        << "build it with scripts/build-csharp.sh: " << Testing::BuiltScriptHost();
    ASSERT_TRUE(std::filesystem::exists(Testing::BuiltBasicGame())) << Testing::BuiltBasicGame();

    ScriptHostConfig config;
    config.projectDirectory = Testing::BasicGameDirectory();
    config.gameAssemblyPath = Testing::BuiltBasicGame();
    config.scriptHostPath = Testing::BuiltScriptHost();
    config.mainClass = "BasicGame.MainGame";
    config.startScene = "Play";

    // As an engine of protocol version 1 sees it, and with every extension.
    for (const bool version1 : {true, false})
    {
        SCOPED_TRACE(version1 ? "version 1" : "every extension");
        ScriptBridge bridge;
        if (version1)
        {
            // An empty supported set means the engine agrees to no extension, so this pass speaks
            // protocol version 1. The other pass keeps the default set and expects exactly
            // kEngineExtensions to be agreed.
            bridge.Frame().SetSupportedExtensions({});
        }
        ASSERT_TRUE(bridge.Start(config));
        bridge.SendStart();
        ASSERT_TRUE(bridge.Frame().IsStartedReceived());
        EXPECT_EQ(bridge.Frame().GetAgreedExtensions(), version1 ? ExtensionSet{} : kEngineExtensions);

        ResetInputStateForTests();
        SetKeyState(39, true); // right arrow held: the player walks
        for (int frame = 0; frame < 60; ++frame)
        {
            bridge.ExchangeFrame(1.0f / 60.0f);
            ASSERT_TRUE(bridge.Frame().IsEndFrameReceived()) << "frame " << frame;
            const FrameSnapshot& snapshot = bridge.Frame().GetSnapshot();
            // A version 1 answer arrives as rects and sprites, and an answer with the extensions
            // arrives as draws. In each frame exactly one of the two forms is filled.
            EXPECT_EQ(snapshot.rects.empty(), !version1) << "frame " << frame;
            ASSERT_EQ(snapshot.sprites.empty(), !version1) << "frame " << frame;
            ASSERT_EQ(snapshot.draws.empty(), version1) << "frame " << frame;
            EXPECT_FALSE(bridge.Frame().GetColliders().empty()) << "frame " << frame;
        }
        ResetInputStateForTests();

        const auto player = Testing::BasicGameDirectory() / "assets/player.png";
        bool playerDrawn = false;
        // The player is looked for in sprites for version 1 and in image draws with extensions. A
        // set flipX would mean it faces left, which the held right arrow rules out.
        for (const SpriteCommand& sprite : bridge.Frame().GetSnapshot().sprites)
        {
            playerDrawn = playerDrawn || sprite.texturePath == player;
            EXPECT_FALSE(sprite.texturePath == player && sprite.flipX); // facing right
        }
        bool screenDraws = false;
        for (const DrawCommand& draw : bridge.Frame().GetSnapshot().draws)
        {
            playerDrawn = playerDrawn || (draw.kind == DrawKind::Image && draw.texturePath == player);
            EXPECT_FALSE(draw.texturePath == player && draw.flipX); // facing right
            // Only the pass with extensions produces screen-space draws.
            screenDraws = screenDraws || draw.space == DrawSpace::Screen;
        }
        EXPECT_TRUE(playerDrawn);
        EXPECT_EQ(screenDraws, !version1); // the score bar

        // Shutdown must finish inside the engine's own grace and leave no running child.
        const auto start = std::chrono::steady_clock::now();
        bridge.Shutdown();
        EXPECT_LT(std::chrono::steady_clock::now() - start, ScriptBridgeTimeouts::kShutdownGrace);
        EXPECT_FALSE(BridgeTestAccess::IsChildRunning(bridge));
    }
}

} // namespace
} // namespace Marrowvane

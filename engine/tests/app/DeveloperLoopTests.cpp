// The developer loop's keys and screen, without a script host: a runtime that
// never started cannot answer, as one whose host ended.
#include "app/DeveloperLoop.h"

#include "platform/InputEvents.h"
#include "script/ScriptRuntime.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

TEST(DeveloperLoop, EscEndsTheRunOnlyWhileTheErrorScreenIsShown)
{
    ScriptRuntime runtime;
    DeveloperLoop loop(false, false);
    FrameInputEvents().ClearEvents();
    FrameInputEvents().AddKey(InputEventKind::KeyDown, DeveloperLoop::kQuitKey);
    EXPECT_TRUE(loop.BeforeFrame(runtime)); // no screen: Esc is the game's
    EXPECT_TRUE(loop.DrawsGame());

    loop.AfterExchange(runtime);
    EXPECT_EQ(loop.GetScreen().GetCause(), ErrorScreen::Cause::HostEnded);
    EXPECT_FALSE(loop.DrawsGame()); // the screen goes over the last frame
    EXPECT_FALSE(loop.BeforeFrame(runtime));
    FrameInputEvents().ClearEvents();
    EXPECT_TRUE(loop.BeforeFrame(runtime));
}

TEST(DeveloperLoop, ACountedRunLeavesAHostThatEndedToTheApplication)
{
    ScriptRuntime runtime;
    DeveloperLoop loop(false, true);
    loop.AfterExchange(runtime);
    EXPECT_FALSE(loop.GetScreen().IsShown());
    EXPECT_TRUE(loop.DrawsGame());
}

} // namespace
} // namespace Marrowvane

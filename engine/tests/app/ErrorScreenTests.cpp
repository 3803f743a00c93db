// The error screen's content and draws, without a window.
#include "app/ErrorScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// Joins the text of every Text draw with a newline after each, so a test can look for a whole line
// including its end. Fills add nothing.
std::string AllText(const std::vector<DrawCommand>& draws)
{
    std::string text;
    for (const DrawCommand& draw : draws)
    {
        if (draw.kind == DrawKind::Text)
        {
            text += draw.text + "\n";
        }
    }
    return text;
}

TEST(ErrorScreen, EachCauseSaysWhatHappenedAndWhatToDo)
{
    // Each case pairs a Show call with the cause it must set and the lines that Lines() must begin
    // with. The advice line is checked separately as the last line.
    struct Case
    {
        void (*show)(ErrorScreen&);
        ErrorScreen::Cause cause;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {[](ErrorScreen& s) {
             s.ShowGameError({57, "PlayScene.cs:42 (G.PlayScene.Update)", "Update: X: boom"});
         },
         ErrorScreen::Cause::GameError,
         {"The game threw an exception", "Update: X: boom", "at PlayScene.cs:42 (G.PlayScene.Update)",
          "thrown 57 times"}},
        {[](ErrorScreen& s) { s.ShowReloadFailure("Main class 'G.Main' not found."); },
         ErrorScreen::Cause::ReloadFailed,
         {"The new code could not be loaded; the old code runs on", "Main class 'G.Main' not found."}},
        {[](ErrorScreen& s) { s.ShowHostEnded("It exited with code 3."); },
         ErrorScreen::Cause::HostEnded,
         {"The script host has stopped", "It exited with code 3."}},
        {[](ErrorScreen& s) { s.ShowHostNotAnswering(12); },
         ErrorScreen::Cause::HostNotAnswering,
         {"The script host is not answering"}},
    };
    for (const Case& c : cases)
    {
        ErrorScreen screen;
        // Every case runs with watching on. Under that setting, all four causes must end with
        // advice naming rebuild, F5 and "Esc: quit".
        screen.SetWatching(true);
        c.show(screen);
        EXPECT_EQ(screen.GetCause(), c.cause);
        const std::vector<std::string> lines = screen.Lines();
        // The extra line leaves room for the advice, so the expected lines never reach the last
        // line.
        ASSERT_GE(lines.size(), c.lines.size() + 1);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
        {
            EXPECT_EQ(lines[i], c.lines[i]);
        }
        const std::string& advice = lines.back();
        EXPECT_NE(advice.find("rebuild"), std::string::npos) << advice;
        EXPECT_NE(advice.find("F5"), std::string::npos) << advice;
        EXPECT_NE(advice.find("Esc: quit"), std::string::npos) << advice;
        // Only a host that ended or stopped answering counts as a host fault; game errors and
        // failed reloads do not.
        EXPECT_EQ(screen.CoversHostFault(), c.cause == ErrorScreen::Cause::HostEnded ||
                                                c.cause == ErrorScreen::Cause::HostNotAnswering);
    }
}

TEST(ErrorScreen, DrawsAnOpaquePanelAndItsTextInScreenSpace)
{
    ErrorScreen screen;
    // A screen with nothing shown produces no draws at all.
    EXPECT_TRUE(screen.Draws(320, 240).empty());
    screen.ShowGameError({1, "Main.cs:3 (G.Main.Draw)", std::string(2000, 'x')});
    const std::vector<DrawCommand> draws = screen.Draws(320, 240);
    ASSERT_GE(draws.size(), 4u);
    // The first draw must be the panel fill across the full 320 width. Its height must exceed 100
    // because the 2000-character message wraps, and must stay within the 240 screen height.
    EXPECT_EQ(draws[0].kind, DrawKind::Fill);
    EXPECT_EQ(draws[0].color, ErrorScreen::kPanelColor);
    EXPECT_EQ(draws[0].width, 320.0f);
    EXPECT_GT(draws[0].height, 100.0f); // the long message wraps over several lines
    EXPECT_LE(draws[0].height, 240.0f);
    for (const DrawCommand& draw : draws)
    {
        EXPECT_EQ(draw.space, DrawSpace::Screen);
    }
    const std::string text = AllText(draws);
    // A long message is cut, and the count shows only once it repeats.
    EXPECT_NE(text.find(std::string(ErrorScreen::kMaxMessageBytes, 'x') + "...\n"), std::string::npos);
    // With a count of 1 no "thrown N times" line appears, unlike the 57 in the table above.
    EXPECT_EQ(text.find("thrown"), std::string::npos);
    // This advice appears even though watching was never turned on.
    EXPECT_NE(text.find("Fix the code, rebuild and press F5"), std::string::npos);
}

TEST(ErrorScreen, GoesAwayOnClearAndAfterTheHostAnswersAgain)
{
    ErrorScreen screen;
    screen.ShowReloadFailure("bad image");
    screen.ShowGameError({2, "", "old code throws"});
    // A game error arriving after a reload failure does not replace it.
    EXPECT_EQ(screen.GetCause(), ErrorScreen::Cause::ReloadFailed); // the failed reload says more
    screen.ShowHostNotAnswering(5);
    // Once the host answers again, the not-answering report gives way to the earlier reload
    // failure rather than hiding the screen.
    screen.HostAnswered();
    EXPECT_EQ(screen.GetCause(), ErrorScreen::Cause::ReloadFailed);
    screen.Clear();
    EXPECT_FALSE(screen.IsShown());
    // On a cleared screen, a not-answering report that is answered leaves nothing behind.
    screen.ShowHostNotAnswering(9);
    screen.HostAnswered();
    EXPECT_FALSE(screen.IsShown());
}

} // namespace
} // namespace Marrowvane

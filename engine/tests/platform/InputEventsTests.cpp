/*
 * Tests for the InputEvents record. AddText strips C0 controls, DEL and C1 controls, and records
 * no event when nothing is left. A per-frame limit drops later events and prints a single warning,
 * while pad connections still get through. Storage reserved up front holds a full frame across
 * ClearEvents. Pads stay across ClearEvents, and SetPadAxes only updates pads that were added.
 * Each test builds its own InputEvents, so no state is shared.
 */
#include "platform/InputEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace Marrowvane
{
namespace
{

TEST(InputEventsTest, TextLosesItsControlCharactersAndNothingLeftRecordsNothing)
{
    struct Case
    {
        std::string typed;
        std::string recorded; // empty: no event
    };
    // Stripping repeats until nothing joins into a new control. In "q\xC2\0\x80r", dropping the
    // NUL leaves C2 80, which is dropped too, giving "qr". In the next case, dropping ESC joins
    // the inner C2 80, and dropping that joins the outer pair, leaving "s".
    const Case cases[] = {
        {"abc", "abc"},
        {"a\tb\r\nc", "abc"},                                             // C0
        {"x\x7Fy", "xy"},                                                 // DEL
        {"\xC2\x80z\xC2\x9F", "z"},                                       // C1: U+0080, U+009F
        {"\xC2\xA0\xC3\xA9\xE2\x82\xAC", "\xC2\xA0\xC3\xA9\xE2\x82\xAC"}, // NBSP, é, € stay
        {"a|b", "a|b"},
        {"\b\x1B", ""},
        {std::string("q\xC2\0\x80r", 5), "qr"}, // taking NUL out makes U+0080
        {"\xC2\xC2\x1B\x80\x80s", "s"},         // and again
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // Names the typed bytes in any failure, since the loop shares one test.
        SCOPED_TRACE(c.typed);
        InputEvents record;
        record.AddText(c.typed);
        // An empty expectation means no event at all, not a text event with empty text.
        if (c.recorded.empty())
        {
            EXPECT_TRUE(record.Events().empty());
            continue;
        }
        ASSERT_EQ(record.Events().size(), 1u);
        EXPECT_EQ(record.Events()[0].kind, InputEventKind::Text);
        EXPECT_EQ(record.TextOf(record.Events()[0]), c.recorded);
    }
}

TEST(InputEventsTest, AFrameKeepsItsLimitWarnsOnceAndStillKeepsPadsComingAndGoing)
{
    InputEvents record;
    ::testing::internal::CaptureStdout();
    // The limit counts these events together with pad button events. Here 1023 keys plus the
    // PadDown below reach 1024. After that the KeyUp, the text and the PadUp are dropped, but
    // AddPad and RemovePad still land in PadEvents.
    for (std::size_t i = 0; i < InputEvents::kMaxEventsPerFrame - 1; ++i)
    {
        record.AddKey(InputEventKind::KeyDown, 65);
    }
    record.AddPadButton(InputEventKind::PadDown, 1, 0); // pad buttons count too
    record.AddKey(InputEventKind::KeyUp, 65);
    record.AddText("dropped");
    record.AddPadButton(InputEventKind::PadUp, 1, 0);
    record.AddPad(7, "Pad");
    record.RemovePad(7);
    // Three events were dropped, yet only one warning line was printed.
    const std::string warned = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(record.Events().size(), InputEvents::kMaxEventsPerFrame - 1);
    ASSERT_EQ(record.PadEvents().size(), 3u);
    EXPECT_EQ(record.PadEvents()[1].kind, InputEventKind::PadAdded);
    EXPECT_EQ(record.PadEvents()[2].kind, InputEventKind::PadRemoved);
    EXPECT_EQ(warned, "[Warn] More than 1024 input events in one frame; the rest of that frame's events were "
                      "dropped.\n");

    // ClearEvents also resets the frame's count, so the next key fits again.
    record.ClearEvents();
    record.AddKey(InputEventKind::KeyUp, 65);
    EXPECT_EQ(record.Events().size(), 1u) << "a new frame has room again";
}

// The data pointer is taken while the record is empty. It must not move while a full frame of
// 31-byte texts is added, over two frames. So the reserved room already fits a full frame, and
// ClearEvents keeps it.
TEST(InputEventsTest, AFullFrameFitsWhatWasReservedAndAClearKeepsIt)
{
    InputEvents record;
    const InputEvent* events = record.Events().data();
    const std::string typed(31, 'x'); // the most one SDL text event carries
    for (int frame = 0; frame < 2; ++frame)
    {
        for (std::size_t i = 0; i < InputEvents::kMaxEventsPerFrame; ++i)
        {
            record.AddText(typed);
        }
        // The last text of a full frame must still read back whole.
        const InputEvent& last = record.Events().back();
        EXPECT_EQ(record.TextOf(last), typed);
        EXPECT_EQ(record.Events().data(), events) << "no allocation in frame " << frame;
        record.ClearEvents();
    }
}

// The first value in PadAxes is the pad id. The test reads the third value back as leftY and the
// last as rightTrigger. Pad 9 was never added, so its axes are dropped and Pads stays at two.
TEST(InputEventsTest, PadsStayConnectedAcrossFramesAndOnlyKnownPadsTakeAxes)
{
    InputEvents record;
    record.AddPad(3, "First");
    record.AddPad(5, "Second");
    record.SetPadAxes(PadAxes{5, 0.5f, -1.0f, 0.0f, 0.25f, 0.0f, 1.0f});
    record.SetPadAxes(PadAxes{9, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}); // never added
    record.ClearEvents();
    ASSERT_EQ(record.Pads().size(), 2u);
    EXPECT_EQ(record.Pads()[0].pad, 3);
    EXPECT_EQ(record.Pads()[0].leftX, 0.0f) << "added at rest";
    EXPECT_EQ(record.Pads()[1].pad, 5);
    EXPECT_EQ(record.Pads()[1].leftY, -1.0f);
    EXPECT_EQ(record.Pads()[1].rightTrigger, 1.0f);

    // The PadEvents from before ClearEvents are gone, so only the removal of pad 3 is listed. Pad
    // 5 is left in Pads.
    record.RemovePad(3);
    ASSERT_EQ(record.Pads().size(), 1u);
    EXPECT_EQ(record.Pads()[0].pad, 5);
    ASSERT_EQ(record.PadEvents().size(), 1u);
    EXPECT_EQ(record.PadEvents()[0].pad, 3);
}

// Pad names go through the same control-character filter as text, and TextOf reads them from pad
// events.
TEST(InputEventsTest, PadNamesLoseTheirControlCharacters)
{
    InputEvents record;
    record.AddPad(1, "Pad\nTwo");
    ASSERT_EQ(record.PadEvents().size(), 1u);
    EXPECT_EQ(record.TextOf(record.PadEvents()[0]), "PadTwo");
}

} // namespace
} // namespace Marrowvane

// XInput pads through a stand-in slot reader: pads come and go with ids
// never used twice, buttons give edges in the wire's numbering, axes are
// scaled with y down. The system's own reader is loaded too (under Wine it
// may find no pad, which is what most machines have).
#include "platform/win32/XInputPads.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// Shared by StandInReader and the tests: a test sets a slot's flag and state here, and the next
// Poll that reads that slot sees them. SetUp zeroes both before each test.
std::array<bool, 4> connected{};
std::array<XInputPadState, 4> states{};

// Copies the slot's state out whether or not the slot is connected and reports connection through
// the return value; slot must be below 4, since the arrays are indexed without a check.
bool StandInReader(std::uint32_t slot, XInputPadState& state)
{
    state = states[slot];
    return connected[slot];
}

using Lines = std::vector<std::string>;

// Turns the record's pad events, in stored order, into short lines so a whole round compares with
// one EXPECT_EQ. Added lines carry the pad's text, and any other kind shows as ? so an unexpected
// event fails the comparison.
Lines PadLines(const InputEvents& record)
{
    Lines lines;
    for (const InputEvent& event : record.PadEvents())
    {
        switch (event.kind)
        {
        case InputEventKind::PadAdded:
            lines.push_back("added " + std::to_string(event.pad) + " " + std::string(record.TextOf(event)));
            break;
        case InputEventKind::PadRemoved: lines.push_back("removed " + std::to_string(event.pad)); break;
        case InputEventKind::PadDown:
            lines.push_back("down " + std::to_string(event.pad) + " " + std::to_string(event.code));
            break;
        case InputEventKind::PadUp:
            lines.push_back("up " + std::to_string(event.pad) + " " + std::to_string(event.code));
            break;
        default: lines.push_back("?"); break;
        }
    }
    return lines;
}

class Win32PadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connected = {};
        states = {};
    }
    // Polls until the next time empty slots are asked.
    Lines PollRound()
    {
        for (std::uint32_t i = 0; i < XInputPads::kEmptySlotInterval; ++i)
        {
            pads.Poll(record);
        }
        // Events from every poll in the round gather in record and are cleared after reading, so
        // each round's lines hold only what changed during that round.
        Lines lines = PadLines(record);
        record.ClearEvents();
        return lines;
    }

    InputEvents record;
    XInputPads pads{StandInReader};
};

TEST_F(Win32PadTest, PadsComeAndGoWithFreshIds)
{
    // Ids count up from 0 in order of appearance: slot 2 gets 0, then slot 0 gets 1, and slot 2's
    // return gets 2 rather than its old 0.
    EXPECT_EQ(PollRound(), Lines{});
    connected[2] = true;
    EXPECT_EQ(PollRound(), Lines{"added 0 XInput Controller"});
    connected[0] = true;
    connected[2] = false;
    EXPECT_EQ(PollRound(), (Lines{"added 1 XInput Controller", "removed 0"}));
    connected[2] = true;
    EXPECT_EQ(PollRound(), Lines{"added 2 XInput Controller"});
    ASSERT_EQ(record.Pads().size(), 2u);
    // RemoveAll reports each remaining pad removed, in id order, and leaves no pads in the record.
    pads.RemoveAll(record);
    EXPECT_EQ(PadLines(record), (Lines{"removed 1", "removed 2"}));
    EXPECT_TRUE(record.Pads().empty());
}

TEST_F(Win32PadTest, ButtonsFollowTheWireNumbering)
{
    connected[0] = true;
    PollRound();
    const std::vector<std::pair<std::uint16_t, int>> buttons = {
        {0x1000, 0},  {0x2000, 1},  {0x4000, 2},  {0x8000, 3},  {0x0020, 4},
        {0x0400, 5},  {0x0010, 6},  {0x0040, 7},  {0x0080, 8},  {0x0100, 9},
        {0x0200, 10}, {0x0001, 11}, {0x0002, 12}, {0x0004, 13}, {0x0008, 14},
    };
    for (const auto& [bit, wire] : buttons)
    {
        // One bit is pressed, polled, released and polled, so each button must give exactly one
        // down and one up edge with its wire code; the bit is printed in hex on failure.
        states[0].buttons = bit;
        pads.Poll(record);
        states[0].buttons = 0;
        pads.Poll(record);
        EXPECT_EQ(PadLines(record), (Lines{"down 0 " + std::to_string(wire), "up 0 " + std::to_string(wire)}))
            << std::hex << bit;
        record.ClearEvents();
    }
}

TEST_F(Win32PadTest, AxesAreScaledWithYDown)
{
    connected[1] = true;
    // By the expected values, raw 32767 and -32768 both reach exactly ±1, a full trigger reaches
    // 1, and a positive raw left y reads as -1.
    states[1] = XInputPadState{0, 255, 0, 32767, 32767, -32768, 0};
    pads.Poll(record);
    ASSERT_EQ(record.Pads().size(), 1u);
    const PadAxes& axes = record.Pads()[0];
    EXPECT_FLOAT_EQ(axes.leftX, 1.0f);
    EXPECT_FLOAT_EQ(axes.leftY, -1.0f); // pushed up
    EXPECT_FLOAT_EQ(axes.rightX, -1.0f);
    EXPECT_FLOAT_EQ(axes.rightY, 0.0f);
    EXPECT_FLOAT_EQ(axes.leftTrigger, 1.0f);
    EXPECT_FLOAT_EQ(axes.rightTrigger, 0.0f);
}

TEST(Win32Pads, TheSystemReaderLoadsOrIsAbsentWithoutHarm)
{
    InputEvents record;
    // LoadXInputSlotReader may find no system reader; the test only requires that polling and
    // removing with whatever it returns leave no pads behind.
    XInputPads pads(LoadXInputSlotReader());
    pads.Poll(record);
    pads.RemoveAll(record);
    EXPECT_TRUE(record.Pads().empty());
}

} // namespace
} // namespace Marrowvane

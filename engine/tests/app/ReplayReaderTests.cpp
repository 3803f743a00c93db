// Input recordings: the reader over good and bad files, and the writer's
// text read back to the same frames.
#include "app/ReplayFormat.h"
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// The events of a frame as the lines the writer makes of them, for
// comparing frames.
std::string Lines(const ReplayFrame& frame)
{
    std::string text;
    // Uses the writer as the printer, so two frames compare equal exactly when the writer would
    // produce the same text for them.
    AppendReplayFrame(text, frame.dt, frame.held, frame.events);
    return text;
}

// Reads frames until Next returns false, then takes the reader's error. The check inside requires
// Finished and an empty error to agree, so any test using this fails if the reader stops early
// without an error or finishes with one.
std::vector<std::string> ReadAll(const std::string& text, std::string& error)
{
    ReplayReader reader(text);
    // One frame is allocated once and reused for every call to Next.
    auto frame = std::make_unique<ReplayFrame>();
    std::vector<std::string> frames;
    while (reader.Next(*frame))
    {
        frames.push_back(Lines(*frame));
    }
    error = reader.Error();
    EXPECT_EQ(reader.Finished(), error.empty());
    return frames;
}

// The only header these tests expect a good file to start with: the format name and version 1 on
// one line.
const std::string kHeader = "MARROWVANE_REPLAY|1\n";

TEST(ReplayReader, BadFilesNameTheirFirstWrongLine)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    const std::string frame = "FRAME|0.5||0,0|\n";
    const std::vector<Case> cases = {
        {"", "line 1: the file is empty; an input recording starts with MARROWVANE_REPLAY|1"},
        {"\n# only a comment\n",
         "line 3: the file is empty; an input recording starts with MARROWVANE_REPLAY|1"},
        {"FRAME|1||0,0|\n", "line 1: this is not an input recording: it starts with \"FRAME|1||0,0|\", not "
                            "MARROWVANE_REPLAY|1"},
        {"MARROWVANE_REPLAY|2\nEND|0\n", "line 1: version \"2\" of the input recording format is not known; "
                                         "this engine reads MARROWVANE_REPLAY|1"},
        {kHeader, "line 2: the file ends without its END line (it was cut short)"},
        {kHeader + frame + "KEY_DOWN|65\n", "line 4: the file ends without its END line (it was cut short)"},
        {kHeader + frame + frame,
         "line 4: the file ends without its END line (it was cut short; to replay what "
         "it holds, end it with the line END|2)"},
        {kHeader + frame + "FRAME|0.5||0,", "line 3: the file ends inside a line (it was cut short)"},
        {kHeader + frame + frame + "END|3\n",
         "line 4: END counts 3 frames, but the file holds 2 (a FRAME line is missing or one too many)"},
        {kHeader + "END|0\nFRAME|1||0,0|\n", "line 3: a line after END: \"FRAME|1||0,0|\""},
        {kHeader + "END|\n", "line 2: \"END|\" is not END|frames"},
        {kHeader + "MOUSE_ENTER\nEND|0\n", "line 3: END follows events that no FRAME line ends"},
        {kHeader + "KEY_DOWN|65\nJUMP|1\n", "line 3: unknown line \"JUMP|1\""},
        {kHeader + "KEY_DOWN|256\n", "line 2: \"KEY_DOWN|256\" is not KEY_DOWN|key (key 0 to 255)"},
        {kHeader + "KEY_UP|-1\n", "line 2: \"KEY_UP|-1\" is not KEY_UP|key (key 0 to 255)"},
        {kHeader + "KEY_REPEAT|6 5\n", "line 2: \"KEY_REPEAT|6 5\" is not KEY_REPEAT|key (key 0 to 255)"},
        {kHeader + "BUTTON_DOWN|8|1|2\n",
         "line 2: \"BUTTON_DOWN|8|1|2\" is not BUTTON_DOWN|button|x|y (button 0 to 7)"},
        {kHeader + "BUTTON_UP|0|1\n",
         "line 2: \"BUTTON_UP|0|1\" is not BUTTON_UP|button|x|y (button 0 to 7)"},
        {kHeader + "WHEEL|nan|1\n", "line 2: \"WHEEL|nan|1\" is not WHEEL|dx|dy"},
        {kHeader + "WHEEL|1|2|3\n", "line 2: \"WHEEL|1|2|3\" is not WHEEL|dx|dy"},
        {kHeader + "RESIZE|-1|5\n", "line 2: \"RESIZE|-1|5\" is not RESIZE|width|height (0 or more)"},
        {kHeader + "FOCUS_LOST|1\n", "line 2: unknown line \"FOCUS_LOST|1\""},
        {kHeader + "PAD_DOWN|3|0\n", "line 2: pad 3 is not connected (no PAD_ADDED before)"},
        {kHeader + "PAD_ADDED|3|A\nPAD_ADDED|3|B\n", "line 3: pad 3 is added a second time"},
        {kHeader + "PAD_ADDED|3|A\nPAD_DOWN|3|15\n",
         "line 3: \"PAD_DOWN|3|15\" is not PAD_DOWN|id|button (button 0 to 14)"},
        {kHeader + "PAD_ADDED|3|A\nPAD|3|0|0|0|0|0\n",
         "line 3: \"PAD|3|0|0|0|0|0\" is not PAD|id|lx|ly|rx|ry|lt|rt"},
        {kHeader + "PAD_ADDED|3|A\nPAD_REMOVED|3\nPAD_UP|3|1\n",
         "line 4: pad 3 is not connected (no PAD_ADDED before)"},
        {kHeader + "PAD_REMOVED|x\n", "line 2: \"PAD_REMOVED|x\" is not PAD_REMOVED|id"},
        {kHeader + "FRAME|-1||0,0|\n",
         "line 2: \"FRAME|-1||0,0|\" is not FRAME|dt|keys|x,y|buttons (dt 0 to 3600; "
         "keys 0 to 255 and buttons 0 to 7, ascending, comma-separated)"},
        {kHeader + "FRAME|0.1|65,37|0,0|\n",
         "line 2: \"FRAME|0.1|65,37|0,0|\" is not FRAME|dt|keys|x,y|buttons "
         "(dt 0 to 3600; keys 0 to 255 and buttons 0 to 7, ascending, "
         "comma-separated)"},
        {kHeader + "FRAME|0.1|37,|0,0|\n", "line 2: \"FRAME|0.1|37,|0,0|\" is not FRAME|dt|keys|x,y|buttons "
                                           "(dt 0 to 3600; keys 0 to 255 and buttons 0 to 7, ascending, "
                                           "comma-separated)"},
        {kHeader + "FRAME|0.1||0;0|\n",
         "line 2: \"FRAME|0.1||0;0|\" is not FRAME|dt|keys|x,y|buttons (dt 0 to "
         "3600; keys 0 to 255 and buttons 0 to 7, ascending, comma-separated)"},
        {kHeader + "FRAME|0.1||0,0|8\n",
         "line 2: \"FRAME|0.1||0,0|8\" is not FRAME|dt|keys|x,y|buttons (dt 0 to "
         "3600; keys 0 to 255 and buttons 0 to 7, ascending, comma-separated)"},
        {kHeader + "FRAME|0.1||0,0\n", "line 2: \"FRAME|0.1||0,0\" is not FRAME|dt|keys|x,y|buttons (dt 0 to "
                                       "3600; keys 0 to 255 and buttons 0 to 7, ascending, comma-separated)"},
        {kHeader + std::string(ReplayFormat::kMaxLineBytes + 1, 'x') + "\n",
         "line 2: the line is longer than 65536 bytes"},
    };
    // Each case goes through both the frame-by-frame reader and CheckReplay, which must give the
    // same message for the same text.
    for (const Case& test : cases)
    {
        std::string error;
        ReadAll(test.text, error);
        // substr keeps the failure output short for the very long line case.
        EXPECT_EQ(error, test.error) << test.text.substr(0, 200);
        EXPECT_EQ(CheckReplay(test.text), test.error);
    }
}

TEST(ReplayReader, LimitsEventsPerFrameAndPadsAtOnce)
{
    std::string events = kHeader;
    for (std::size_t i = 0; i <= InputEvents::kMaxEventsPerFrame; ++i)
    {
        events += "KEY_REPEAT|65\n";
    }
    EXPECT_EQ(CheckReplay(events), "line 1026: more than 1024 events in one frame");

    std::string pads = kHeader;
    for (std::size_t i = 0; i <= ReplayFormat::kMaxPads; ++i)
    {
        pads += "PAD_ADDED|" + std::to_string(i) + "|Pad\n";
    }
    EXPECT_EQ(CheckReplay(pads), "line 18: more than 16 pads connected at once");
}

TEST(ReplayReader, ReadsEveryLineIntoItsFrame)
{
    // The CRLF ending on FOCUS_GAINED, the comment and the blank line must all be accepted.
    // TEXT|a|b and "Pad | One" show that the last field of TEXT and PAD_ADDED keeps bars of its
    // own.
    const std::string text = kHeader + "# a comment, then a blank line\n"
                                       "\n"
                                       "FOCUS_GAINED\r\n"
                                       "MOUSE_ENTER\n"
                                       "KEY_DOWN|65\n"
                                       "TEXT|a|b\n"
                                       "BUTTON_DOWN|0|10|-20\n"
                                       "PAD_ADDED|7|Pad | One\n"
                                       "PAD_DOWN|7|14\n"
                                       "PAD|7|0.5|-1|0|0|0|1\n"
                                       "FRAME|0.25|65|10,-20|0\n"
                                       "KEY_REPEAT|65\n"
                                       "WHEEL|-0.5|1e-07\n"
                                       "RESIZE|640|480\n"
                                       "BUTTON_UP|0|11|12\n"
                                       "KEY_UP|65\n"
                                       "PAD_UP|7|14\n"
                                       "MOUSE_LEAVE\n"
                                       "FOCUS_LOST\n"
                                       "FRAME|0||11,12|\n"
                                       "PAD_REMOVED|7\n"
                                       "FRAME|3600|0,255|0,0|1,7\n"
                                       "END|3\n";
    std::string error;
    // Frame 2 has no PAD line in the file, yet one is written with frame 1's values, so a pad's
    // axes carry over to later frames until it is removed. PAD_UP moves after FOCUS_LOST because
    // pad events follow input events, and frame 3 has no PAD line after PAD_REMOVED.
    const std::vector<std::string> frames = ReadAll(text, error);
    ASSERT_EQ(error, "");
    // Input events first, then pad events, then a PAD line for every pad
    // still connected: the order the engine sends them in.
    EXPECT_EQ(frames,
              (std::vector<std::string>{
                  "FOCUS_GAINED\nMOUSE_ENTER\nKEY_DOWN|65\nTEXT|a|b\nBUTTON_DOWN|0|10|-20\n"
                  "PAD_ADDED|7|Pad | One\nPAD_DOWN|7|14\nPAD|7|0.5|-1|0|0|0|1\nFRAME|0.25|65|10,-20|0\n",
                  "KEY_REPEAT|65\nWHEEL|-0.5|1e-07\nRESIZE|640|480\nBUTTON_UP|0|11|12\nKEY_UP|65\n"
                  "MOUSE_LEAVE\nFOCUS_LOST\nPAD_UP|7|14\nPAD|7|0.5|-1|0|0|0|1\nFRAME|0||11,12|\n",
                  "PAD_REMOVED|7\nFRAME|3600|0,255|0,0|1,7\n",
              }));
}

// A header followed by END|0 is complete: no frames and no error, so ReadAll's check also requires
// Finished to be true.
TEST(ReplayReader, AnEmptyRecordingHasNoFrames)
{
    std::string error;
    EXPECT_TRUE(ReadAll(kHeader + "END|0\n", error).empty());
    EXPECT_EQ(error, "");
}

// Bits, not values: -0 and 0 must stay apart, and so must floats that print
// alike in a short notation.
bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

TEST(ReplayWriter, FramesReadBackBitForBit)
{
    // Covers zero and negative zero, a repeating fraction, the smallest subnormal and the largest
    // float, each of which the text form must bring back exactly.
    const std::vector<float> values = {0.0f,
                                       -0.0f,
                                       1.0f / 60.0f,
                                       0.1f,
                                       -1.0f,
                                       1e-7f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       0.33333334f};
    auto written = std::make_unique<ReplayFrame>();
    std::string text;
    std::vector<InputState> held;
    AppendReplayHeader(text);
    // The pad is added once, before the loop, so only frame 0 carries a PAD_ADDED event. The name
    // mixes UTF-8 bytes with " | " to test that field's escaping.
    written->events.AddPad(2, "Gamepad \xC3\xA9 | 2");
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const float value = values[i];
        if (i > 0)
        {
            // From the second frame on, this drops the previous frame's events but, as the checks
            // below expect, keeps the pad connected.
            written->events.ClearEvents();
        }
        written->events.AddKey(InputEventKind::KeyDown, static_cast<std::uint32_t>(i));
        written->events.AddWheel(value, -value);
        written->events.AddText("\xE2\x82\xAC|" + std::to_string(i));
        written->events.AddButton(InputEventKind::ButtonUp, 2, INT32_MIN, INT32_MAX);
        written->events.SetPadAxes(PadAxes{2, value, -value, value, value, value, value});
        // i * 31 stays in range for i up to 8 (at most 248), and i % 8 cycles through the eight
        // buttons. Held keys and buttons are never cleared, so each frame holds all of them set so
        // far. held keeps a copy per frame to compare against.
        written->held.keys[i * 31] = true;
        written->held.mouseButtons[i % 8] = true;
        written->held.mouseX = static_cast<std::int32_t>(i) - 4;
        // dt takes the value's magnitude capped at kMaxTimeStep, so max float becomes the cap.
        // -0.0f is not below zero and stays -0.0f, whose sign bit SameBits then checks.
        written->dt = std::min(value < 0.0f ? -value : value, ReplayFormat::kMaxTimeStep);
        AppendReplayFrame(text, written->dt, written->held, written->events);
        held.push_back(written->held);
    }
    // END carries the count of frames written, 9 here.
    AppendReplayEnd(text, static_cast<std::int64_t>(values.size()));

    ReplayReader reader(text);
    auto read = std::make_unique<ReplayFrame>();
    std::string again;
    AppendReplayHeader(again);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // ASSERT stops at the first missing frame and prints the reader's error.
        ASSERT_TRUE(reader.Next(*read)) << reader.Error();
        const float value = values[i];
        EXPECT_TRUE(SameBits(read->dt, std::min(value < 0.0f ? -value : value, ReplayFormat::kMaxTimeStep)));
        // Four events per frame in the order they were added: key, wheel, text, button. So index 1
        // is the wheel, 2 the text and 3 the button.
        ASSERT_EQ(read->events.Events().size(), 4u);
        // Only frame 0 holds the PAD_ADDED pad event.
        EXPECT_EQ(read->events.PadEvents().size(), i == 0 ? 1u : 0u);
        EXPECT_TRUE(SameBits(read->events.Events()[1].wheelX, value)) << i;
        EXPECT_TRUE(SameBits(read->events.Events()[1].wheelY, -value)) << i;
        EXPECT_EQ(read->events.TextOf(read->events.Events()[2]), "\xE2\x82\xAC|" + std::to_string(i));
        // INT32_MIN must come back unchanged, the bottom of the coordinate range.
        EXPECT_EQ(read->events.Events()[3].x, INT32_MIN);
        ASSERT_EQ(read->events.Pads().size(), 1u);
        EXPECT_TRUE(SameBits(read->events.Pads()[0].leftY, -value)) << i;
        EXPECT_EQ(read->held.keys, held[i].keys);
        EXPECT_EQ(read->held.mouseButtons, held[i].mouseButtons);
        EXPECT_EQ(read->held.mouseX, held[i].mouseX);
        // Writing each frame that was read again, then comparing the whole text at the end, shows
        // the round trip is byte-exact and not only equal in the fields checked above.
        AppendReplayFrame(again, read->dt, read->held, read->events);
    }
    // After the last frame Next returns false, and Finished shows END was reached with the right
    // count.
    EXPECT_FALSE(reader.Next(*read));
    EXPECT_TRUE(reader.Finished()) << reader.Error();
    EXPECT_EQ(reader.Frames(), static_cast<std::int64_t>(values.size()));
    AppendReplayEnd(again, reader.Frames());
    EXPECT_EQ(again, text);
}

} // namespace
} // namespace Marrowvane

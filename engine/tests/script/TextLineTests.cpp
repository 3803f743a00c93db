// The "text" extension's line: TEXT_DRAW read into a text draw command that
// takes its place among the other draws.
#include "script/FrameAssembler.h"
#include "script/ScriptProtocol.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

// Only sets that contain Text make DecodeScriptLine turn TEXT_DRAW lines into TextRecords.
constexpr ExtensionSet kText{ProtocolExtension::Text};

TEST(TextLineTest, ReadsEveryFieldAndTheRestOfTheLineAsText)
{
    // The fields after the tag are, in order: layer, space (1 is Screen), x, y, size, red, green,
    // blue, alpha, align (2 is Right), wrap width, pixel flag, font, and text. The colour is
    // packed alpha first: 200, 255, 128, 0 becomes 0xC8FF8000.
    const ScriptRecord record =
        DecodeScriptLine("TEXT_DRAW|4|1|10.5|-20|16|255|128|0|200|2|300|1|fonts/a.ttf|Score: 3|4\\n", kText);
    ASSERT_TRUE(std::holds_alternative<TextRecord>(record));
    const TextRecord& text = std::get<TextRecord>(record);
    EXPECT_EQ(text.draw.kind, DrawKind::Text);
    EXPECT_EQ(text.draw.layer, 4);
    EXPECT_EQ(text.draw.space, DrawSpace::Screen);
    EXPECT_EQ(text.draw.x, 10.5f);
    EXPECT_EQ(text.draw.y, -20.0f);
    EXPECT_EQ(text.draw.textSize, 16.0f);
    EXPECT_EQ(text.draw.color, 0xC8FF8000u);
    EXPECT_EQ(text.draw.align, TextAlign::Right);
    EXPECT_EQ(text.draw.wrapWidth, 300.0f);
    EXPECT_TRUE(text.draw.pixelMode);
    EXPECT_EQ(text.font, "fonts/a.ttf");
    // Everything after the font field is text, including its '|'. The decoder leaves the
    // backslash-n escape as it is; the frame assembler turns it into a line break later.
    EXPECT_EQ(text.text, "Score: 3|4\\n");
}

TEST(TextLineTest, MalformedLinesAreDropped)
{
    // Each line breaks exactly one rule. The text is empty; space is only 0 or 1; align is above
    // 2; the pixel flag is not 0 or 1; the size is not a number; or one colour channel is missing,
    // which leaves 13 fields instead of 14.
    for (const char* line : {
             "TEXT_DRAW|0|0|0|0|16|255|255|255|255|0|0|0||",  // no text
             "TEXT_DRAW|0|2|0|0|16|255|255|255|255|0|0|0||a", // space 2
             "TEXT_DRAW|0|0|0|0|16|255|255|255|255|3|0|0||a", // align 3
             "TEXT_DRAW|0|0|0|0|16|255|255|255|255|0|0|2||a", // flag 2
             "TEXT_DRAW|0|0|0|0|x|255|255|255|255|0|0|0||a",  // size
             "TEXT_DRAW|0|0|0|0|16|255|255|255|0|0|0||a",     // a field short
         })
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::holds_alternative<DroppedRecord>(DecodeScriptLine(line, kText)));
    }
}

TEST(TextLineTest, WithoutTheExtensionTheLineIsShownAsItIs)
{
    const ScriptRecord record =
        DecodeScriptLine("TEXT_DRAW|0|0|0|0|16|255|255|255|255|0|0|0||a", {ProtocolExtension::Draw});
    // Without Text, the line is kept as an OtherRecord rather than dropped.
    ASSERT_TRUE(std::holds_alternative<OtherRecord>(record));
}

TEST(TextLineTest, EscapesAreLineBreaksAndBackslashes)
{
    struct Case
    {
        const char* wire;
        const char* text;
    };
    // A backslash followed by n is a line break, and two backslashes make one. Any other backslash
    // stays, including one at the end. So "a\\\\nb" reads the pair of backslashes first and yields
    // a backslash followed by the letter n.
    const Case cases[] = {
        {"a\\nb", "a\nb"},        {"a\\\\nb", "a\\nb"}, {"\\\\", "\\"}, {"\\", "\\"},
        {"C:\\temp", "C:\\temp"}, {"\\n\\n", "\n\n"},   {"x\\", "x\\"},
    };
    // The same string is passed to every case, so the expectations hold only if each call replaces
    // what the one before it left.
    std::string text;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wire);
        UnescapeDrawnText(c.wire, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(TextLineTest, TextDrawsTakeTheirPlaceAmongTheOtherDraws)
{
    Testing::TemporaryDirectory project;
    FrameAssembler frame;
    frame.SetProjectDirectory(project.Path());
    // Both extensions are agreed before READY; the draws that follow are kept in the order they
    // arrive, with the fill at index 0.
    frame.HandleLine("EXTENSIONS|draw,text");
    frame.HandleLine("READY");
    frame.HandleLine("FILL|0|0|0|0|10|10|255|0|0|255");
    // Only the font's file name is checked, not the folder it resolves to.
    frame.HandleLine("TEXT_DRAW|1|0|5|6|16|255|255|255|255|0|0|0|fonts/a.ttf|two\\nlines");
    // An empty font field leaves fontPath empty, and align 1 is Center.
    frame.HandleLine("TEXT_DRAW|0|1|5|6|16|255|255|255|255|1|0|0||built-in");
    const std::vector<DrawCommand>& draws = frame.GetSnapshot().draws;
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[1].kind, DrawKind::Text);
    EXPECT_EQ(draws[1].text, "two\nlines");
    EXPECT_EQ(draws[1].fontPath.filename(), "a.ttf");
    EXPECT_EQ(draws[2].text, "built-in");
    EXPECT_TRUE(draws[2].fontPath.empty());
    EXPECT_EQ(draws[2].align, TextAlign::Center);
}

TEST(TextLineTest, AHostThatDidNotAgreeTextGetsNoTextDraws)
{
    FrameAssembler frame;
    frame.HandleLine("EXTENSIONS|draw");
    frame.HandleLine("READY");
    // Text was not agreed, so this line adds no draw at all.
    frame.HandleLine("TEXT_DRAW|1|0|5|6|16|255|255|255|255|0|0|0||hello");
    EXPECT_TRUE(frame.GetSnapshot().draws.empty());
}

} // namespace
} // namespace Marrowvane

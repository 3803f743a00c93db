/*
 * Checks how extension lists are parsed and written back, and when extension-only lines are
 * recognized. ParseExtensionList skips empty items, duplicates and any item that is not an exact
 * lower-case name. FormatExtensionList writes the set in a fixed order, whatever order the input
 * used. DecodeScriptLine reads an EXTENSIONS line with no agreed set, but reads QUIT as a
 * QuitRecord only when Quit is passed in as agreed.
 */
#include "script/ProtocolExtensions.h"
#include "script/ScriptProtocol.h"

#include <gtest/gtest.h>

namespace Marrowvane
{
namespace
{

TEST(ProtocolExtensionsTest, ListsAreReadLeniently)
{
    using enum ProtocolExtension;
    struct Case
    {
        const char* list;
        ExtensionSet expected;
        const char* formatted;
    };
    // Each case gives a raw list, the set it parses to and the text that set formats back to; the
    // last column shows the fixed order input, gamepad, draw, quit, text.
    const Case cases[] = {
        {"", {}, ""},
        {"quit", {Quit}, "quit"},
        {"quit,draw,input,gamepad", {Input, Gamepad, Draw, Quit}, "input,gamepad,draw,quit"},
        {",,draw,,", {Draw}, "draw"},
        {"Draw,draw2, draw,draw ,bogus", {}, ""},
        {"input,input", {Input}, "input"},
        {"text,quit,draw,input,gamepad", {Input, Gamepad, Draw, Quit, Text}, "input,gamepad,draw,quit,text"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        const ExtensionSet parsed = ParseExtensionList(c.list);
        EXPECT_EQ(parsed, c.expected);
        EXPECT_EQ(FormatExtensionList(parsed), c.formatted);
    }
    // Within keeps what both sets share: {Input, Quit} within {Quit, Draw} leaves only Quit.
    EXPECT_EQ((ExtensionSet{Input, Quit}.Within({Quit, Draw})), ExtensionSet{Quit});
}

TEST(ProtocolExtensionsTest, AnExtensionsLineIsReadWhateverWasAgreed)
{
    // The list is everything after the first separator, later pipes included, and the record also
    // keeps the whole raw line.
    const ScriptRecord record = DecodeScriptLine("EXTENSIONS|a,b|c");
    ASSERT_TRUE(std::holds_alternative<ExtensionsRecord>(record));
    EXPECT_EQ(std::get<ExtensionsRecord>(record).list, "a,b|c");
    EXPECT_EQ(std::get<ExtensionsRecord>(record).line, "EXTENSIONS|a,b|c");
}

TEST(ProtocolExtensionsTest, ExtensionLinesAreOrdinaryTextUntilAgreed)
{
    EXPECT_TRUE(std::holds_alternative<OtherRecord>(DecodeScriptLine("QUIT")));
    EXPECT_TRUE(std::holds_alternative<QuitRecord>(DecodeScriptLine("QUIT", {ProtocolExtension::Quit})));
    // Even with Quit agreed, a trailing separator turns the line back into ordinary text.
    EXPECT_TRUE(std::holds_alternative<OtherRecord>(DecodeScriptLine("QUIT|", {ProtocolExtension::Quit})));
}

} // namespace
} // namespace Marrowvane

/*
 * Checks the record that DecodeScriptLine returns for each kind of line. Describe turns any record
 * into one line of text by visiting the variant with a compile-time chain of type tests. This lets
 * a table pair each input line with the text of its decoded record. A second test checks that the
 * texts inside records point into the caller's string rather than copying it.
 */
#include "script/ScriptProtocol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Marrowvane
{
namespace
{

// A record as one line of text, so that a table can say what a line decodes to.
std::string Describe(const ScriptRecord& decoded)
{
    std::ostringstream text;
    // Shared by RECT, DEBUG_RECT and SPRITE records. Each channel is cast to int so it prints as a
    // number.
    const auto rect = [&](const RectCommand& r)
    {
        text << r.x << ',' << r.y << ',' << r.width << ',' << r.height << ' ' << int(r.color.r) << ','
             << int(r.color.g) << ',' << int(r.color.b);
    };
    // An alternative that no branch names writes nothing, so its line describes as the empty text.
    std::visit(
        [&](const auto& record)
        {
            using Record = std::decay_t<decltype(record)>;
            if constexpr (std::is_same_v<Record, DroppedRecord>)
            {
                text << "dropped";
            }
            else if constexpr (std::is_same_v<Record, ReadyRecord>)
            {
                text << "ready";
            }
            else if constexpr (std::is_same_v<Record, StartedRecord>)
            {
                text << "started";
            }
            else if constexpr (std::is_same_v<Record, EndFrameRecord>)
            {
                text << "end frame";
            }
            else if constexpr (std::is_same_v<Record, LogRecord>)
            {
                text << "log " << int(record.level) << " [" << record.message << ']';
            }
            else if constexpr (std::is_same_v<Record, ErrorRecord>)
            {
                text << "error [" << record.message << ']';
            }
            else if constexpr (std::is_same_v<Record, RectRecord>)
            {
                text << "rect ";
                rect(record.rect);
            }
            else if constexpr (std::is_same_v<Record, DebugRectRecord>)
            {
                text << "debug rect ";
                rect(record.rect);
            }
            else if constexpr (std::is_same_v<Record, SpriteRecord>)
            {
                text << "sprite ";
                rect(record.box);
                text << " [" << record.texture << ']' << (record.flipX ? " fx" : "")
                     << (record.flipY ? " fy" : "");
            }
            else if constexpr (std::is_same_v<Record, CameraRecord>)
            {
                const Camera& c = record.camera;
                // storedFields is how many camera fields the decoder stored. The camera values
                // show which of them came from the line and which are defaults.
                text << "camera " << record.storedFields << ": " << c.x << ',' << c.y << ',' << c.zoom << ','
                     << c.viewWidth << ',' << c.viewHeight;
            }
            else if constexpr (std::is_same_v<Record, ColliderRecord>)
            {
                const ColliderInfo& c = record.collider;
                text << "collider " << c.id << ' ' << c.x << ',' << c.y << ',' << c.width << ',' << c.height;
            }
            else if constexpr (std::is_same_v<Record, OtherRecord>)
            {
                text << "other [" << record.line << ']';
            }
        },
        decoded);
    return text.str();
}

TEST(DecodeScriptLine, EachLineBecomesOneRecord)
{
    // LOG levels map as Info 0, Warn 1, Error 2, and any other word, such as "warn", is 0. A LOG
    // or ERROR message is the rest of the line, so it keeps its '|'. Colours keep their low 8
    // bits: 300 becomes 44 and -1 becomes 255. Camera fields are read in order: zoom and view are
    // taken only when width and height are both present, and reading stops at the first failing
    // field. Tags match whole and case-sensitively, so "READY " and "rect" are other text.
    const std::pair<const char*, const char*> cases[] = {
        {"", "dropped"},
        {"READY", "ready"},
        {"STARTED", "started"},
        {"END_FRAME", "end frame"},
        {"READY ", "other [READY ]"},
        {"LOG|Info|a|b", "log 0 [a|b]"},
        {"LOG|Warn|w", "log 1 [w]"},
        {"LOG|Error|", "log 2 []"},
        {"LOG|warn|w", "log 0 [w]"},
        {"LOG|Warn", "dropped"},
        {"ERROR|bad|thing", "error [bad|thing]"},
        {"RECT|1|2|3|4|300|-1|7", "rect 1,2,3,4 44,255,7"},
        {"RECT|1|2|3|4|5|6", "dropped"},
        {"DEBUG_RECT|1|2|3|4|5|6|7", "debug rect 1,2,3,4 5,6,7"},
        {"SPRITE|1|2|3|4|5|6|7|a/b.png", "sprite 1,2,3,4 5,6,7 [a/b.png]"},
        {"SPRITE|1|2|3|4|5|6|7|a.png|true|True", "sprite 1,2,3,4 5,6,7 [a.png] fx fy"},
        {"SPRITE|1|2|3|4|5|6|7|a.png|true", "dropped"},
        {"CAMERA|5|6", "camera 2: 5,6,1,1280,720"},
        {"CAMERA|5|6|2|800", "camera 2: 5,6,1,1280,720"},
        {"CAMERA|5|6|2|800|600", "camera 5: 5,6,2,800,600"},
        {"CAMERA|5|6|2|bad|600", "camera 3: 5,6,2,1280,720"},
        {"CAMERA|bad|6", "dropped"},
        {"CAMERA|5", "dropped"},
        {"COLLIDER|7|1|2|3|4", "collider 7 1,2,3,4"},
        {"COLLIDER|7|1|2|3", "dropped"},
        {"HELLO|1", "other [HELLO|1]"},
        {"rect|1|2|3|4|5|6|7", "other [rect|1|2|3|4|5|6|7]"},
    };
    // Each table row is decoded on its own; SCOPED_TRACE names the line in any failure.
    for (const auto& [line, expected] : cases)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(Describe(DecodeScriptLine(line)), expected);
    }
}

// Because the texts are views into the line, a record stays valid only while the string it was
// decoded from is alive and unchanged.
TEST(DecodeScriptLine, TextsAreViewsIntoTheLine)
{
    const std::string line = "SPRITE|0|0|1|1|1|1|1|assets/player.png";
    const ScriptRecord decoded = DecodeScriptLine(line);
    const SpriteRecord* sprite = std::get_if<SpriteRecord>(&decoded);
    ASSERT_NE(sprite, nullptr);
    // The texture view starts at the path's own bytes inside the line, so no copy was made.
    EXPECT_EQ(sprite->texture.data(), line.data() + line.find("assets"));

    const std::string other = "plain text";
    const ScriptRecord text = DecodeScriptLine(other);
    ASSERT_TRUE(std::holds_alternative<OtherRecord>(text));
    EXPECT_EQ(std::get<OtherRecord>(text).line.data(), other.data());
}

} // namespace
} // namespace Marrowvane

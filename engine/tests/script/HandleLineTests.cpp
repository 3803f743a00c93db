/*
 * Checks how the frame assembler turns script-host lines into state. Data lines fill the snapshot
 * (rects, debug rects, sprites, camera) and the collider list. Log, error and unknown lines go to
 * the console, and handshake words set flags. ClearFrame empties each list but keeps the camera
 * and the ready flag. ReceiveOutput splits raw output into lines before handling them. Texture
 * texts are resolved through a bounded cache, once per distinct text. Each list is capped per
 * frame, and over-long lines are dropped with one warning. The fixture gives every test a fresh
 * temporary project directory. Describe prints the whole state on one line, with sprite paths
 * shown relative to the project as "P".
 */
#include "core/FileSystem.h"
#include "script/BridgeTestAccess.h"
#include "script/FrameAssembler.h"
#include "script/TexturePathCache.h"

#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using Testing::TemporaryDirectory;

// The frame assembler's state as one line of text, paths shown relative to the
// project ("P" stands for it), so that a table can say what a line does.
class HandleLineTest : public ::testing::Test
{
protected:
    // The project directory is set before any line, so sprite textures resolve against the
    // temporary folder.
    void SetUp() override { frame.SetProjectDirectory(temporary.Path()); }

    // Shorthand for the fixture's own assembler; the table test describes fresh ones instead.
    std::string Describe() const { return Describe(frame); }

    // A path's text as the cases write it: POSIX's as it is; on Windows in
    // generic form ('/') without the drive, which is the same text.
    static std::string Text(const std::filesystem::path& path)
    {
#ifdef _WIN32
        // On Windows the drive is dropped and the separators are made '/', so one expected text
        // such as "/abs/c.png" fits both systems.
        return PathToUtf8((path.root_directory() / path.relative_path()).generic_string());
#else
        return path.string();
#endif
    }

    std::string Describe(const FrameAssembler& subject) const
    {
        const FrameSnapshot& snapshot = subject.GetSnapshot();
        std::ostringstream text;
        const auto rect = [&](const RectCommand& r)
        {
            text << '[' << r.x << ',' << r.y << ',' << r.width << ',' << r.height << ' ' << int(r.color.r)
                 << ',' << int(r.color.g) << ',' << int(r.color.b) << ']';
        };
        text << "rects:";
        for (const RectCommand& r : snapshot.rects)
        {
            rect(r);
        }
        text << " debug:";
        for (const RectCommand& r : snapshot.debugRects)
        {
            rect(r);
        }
        text << " sprites:";
        for (const SpriteCommand& s : snapshot.sprites)
        {
            std::string path = Text(s.texturePath);
            const std::string base = Text(temporary.Path());
            // A starts-with check. Only paths inside the project get the "P" prefix, so
            // "/abs/c.png" prints in full.
            if (path.rfind(base, 0) == 0)
            {
                path = "P" + path.substr(base.size());
            }
            text << '[' << s.x << ',' << s.y << ',' << s.width << ',' << s.height << ' ' << int(s.color.r)
                 << ',' << int(s.color.g) << ',' << int(s.color.b) << ' ' << path << (s.flipX ? " fx" : "")
                 << (s.flipY ? " fy" : "") << ']';
        }
        text << " colliders:";
        // Colliders are read from GetColliders, not from the snapshot.
        for (const ColliderInfo& c : subject.GetColliders())
        {
            text << '[' << c.id << ' ' << c.x << ',' << c.y << ',' << c.width << ',' << c.height << ']';
        }
        const Camera& camera = snapshot.camera;
        text << " camera:" << camera.x << ',' << camera.y << ',' << camera.zoom << ',' << camera.viewWidth
             << ',' << camera.viewHeight;
        return text.str();
    }

    TemporaryDirectory temporary;
    FrameAssembler frame;
};

// The state of a fresh assembler: no records, camera at 0,0 with zoom 1 and a 1280x720 view. A
// line dropped whole leaves exactly this.
const std::string kEmpty = "rects: debug: sprites: colliders: camera:0,0,1,1280,720";

struct StateCase
{
    const char* line;
    std::string expected;
};

// RECT needs exactly seven fields, and a trailing empty field counts as an eighth. A number is
// read from the start of its field and the rest of the field is ignored: "12.5px" is 12.5 and " 3"
// is 3. "0x10" is 16 as a coordinate but 0 as a colour, and "3.7" as a colour is 3. A field that
// yields no number drops the line, and so does a float too large or too tiny for a float (1e39,
// 1e-40). A colour outside 32 bits (2147483648) is also dropped.
TEST_F(HandleLineTest, DataLinesFillTheSnapshotAndTheColliders)
{
    // A sprite takes exactly zero or two flip fields after the texture. Only "true" or "True"
    // reads as true, while "TRUE" and "1" read false, so "a|b|c" is texture "a" with no flips.
    // Texture paths are normalised, and absolute ones keep their root. Camera values are not
    // range-checked (zoom 0.001, width -5). A failing height such as 1e99 still leaves the earlier
    // stored width at 800. A collider id is a signed 32-bit integer cut at its fraction (7.9 is
    // 7), and a collider takes exactly five fields.
    const std::vector<StateCase> cases = {
        // rects, field counts, colours cut to 8 bits
        {"RECT|10|20|30|40|255|0|0",
         "rects:[10,20,30,40 255,0,0] debug: sprites: colliders: camera:0,0,1,1280,720"},
        {"RECT|10|20|30|40|255|0", kEmpty},
        {"RECT|10|20|30|40|255|0|0|9", kEmpty},
        {"RECT|1|2|3|4|5|6|", kEmpty},
        {"RECT|1|2|3|4|300|-1|256",
         "rects:[1,2,3,4 44,255,0] debug: sprites: colliders: camera:0,0,1,1280,720"},
        {"RECT|12.5px| 3|+4|0x10|3.7|+12|0x10",
         "rects:[12.5,3,4,16 3,12,0] debug: sprites: colliders: camera:0,0,1,1280,720"},
        {"DEBUG_RECT|1|2|3|4|5|6|7",
         "rects: debug:[1,2,3,4 5,6,7] sprites: colliders: camera:0,0,1,1280,720"},
        {"DEBUG_RECT|1|2|3|4|5|6", kEmpty},
        // numbers that do not parse, or lie out of range: the line is dropped whole
        {"RECT|a|2|3|4|5|6|7", kEmpty},
        {"RECT|1|2|3|4||6|7", kEmpty},
        {"RECT|1|2|3|4|5|6|x", kEmpty},
        {"RECT|1e39|2|3|4|5|6|7", kEmpty},
        {"RECT|1e-40|2|3|4|5|6|7", kEmpty},
        {"RECT|1|2|3|4|5|6|2147483648", kEmpty},
        {"DEBUG_RECT|1|2|3|-|5|6|7", kEmpty},
        // sprites
        {"SPRITE|0|0|32|32|255|255|255|player.png",
         "rects: debug: sprites:[0,0,32,32 255,255,255 P/player.png] colliders: camera:0,0,1,1280,720"},
        {"SPRITE|0|0|32|32|255|255|255|player.png|True|false",
         "rects: debug: sprites:[0,0,32,32 255,255,255 P/player.png fx] colliders: camera:0,0,1,1280,720"},
        {"SPRITE|0|0|32|32|255|255|255|player.png|true|True",
         "rects: debug: sprites:[0,0,32,32 255,255,255 P/player.png fx fy] colliders: camera:0,0,1,1280,720"},
        {"SPRITE|0|0|32|32|255|255|255|player.png|TRUE|1",
         "rects: debug: sprites:[0,0,32,32 255,255,255 P/player.png] colliders: camera:0,0,1,1280,720"},
        {"SPRITE|0|0|32|32|255|255|255|a.png|True", kEmpty},
        {"SPRITE|0|0|32|32|255|255|255", kEmpty},
        {"SPRITE|0|0|1|1|1|1|1|a|b|c",
         "rects: debug: sprites:[0,0,1,1 1,1,1 P/a] colliders: camera:0,0,1,1280,720"},
        {"SPRITE|0|0|1|1|1|1|1|sub/../img/./b.png",
         "rects: debug: sprites:[0,0,1,1 1,1,1 P/img/b.png] colliders: camera:0,0,1,1280,720"},
        {"SPRITE|0|0|1|1|1|1|1|/abs//dir/../c.png",
         "rects: debug: sprites:[0,0,1,1 1,1,1 /abs/c.png] colliders: camera:0,0,1,1280,720"},
        {"SPRITE|0|0|32|32|1|2|3|x.png|Q", kEmpty},
        {"SPRITE|x|0|32|32|1|2|3|x.png", kEmpty},
        {"SPRITE|0|0|32|32|1|2|99999999999|x.png", kEmpty},
        // camera
        {"CAMERA|5|6", "rects: debug: sprites: colliders: camera:5,6,1,1280,720"},
        {"CAMERA|5|6|2|800|600", "rects: debug: sprites: colliders: camera:5,6,2,800,600"},
        {"CAMERA|5|6|2|800|600|9", "rects: debug: sprites: colliders: camera:5,6,2,800,600"},
        {"CAMERA|5|6|2", "rects: debug: sprites: colliders: camera:5,6,1,1280,720"},
        {"CAMERA|5|6|2|800", "rects: debug: sprites: colliders: camera:5,6,1,1280,720"},
        {"CAMERA|5", kEmpty},
        {"CAMERA|5|6|", "rects: debug: sprites: colliders: camera:5,6,1,1280,720"},
        {"CAMERA|1|2|0.001|-5|1e30", "rects: debug: sprites: colliders: camera:1,2,0.001,-5,1e+30"},
        // a failing camera field keeps what was stored before it
        {"CAMERA|bad|6|2|800|600", kEmpty},
        {"CAMERA|5|bad|2|800|600", "rects: debug: sprites: colliders: camera:5,0,1,1280,720"},
        {"CAMERA|5|6|bad|800|600", "rects: debug: sprites: colliders: camera:5,6,1,1280,720"},
        {"CAMERA|5|6|2|bad|600", "rects: debug: sprites: colliders: camera:5,6,2,1280,720"},
        {"CAMERA|5|6|2|800|1e99", "rects: debug: sprites: colliders: camera:5,6,2,800,720"},
        // colliders
        {"COLLIDER|7|1|2|3|4", "rects: debug: sprites: colliders:[7 1,2,3,4] camera:0,0,1,1280,720"},
        {"COLLIDER|300|1|2|3|4", "rects: debug: sprites: colliders:[300 1,2,3,4] camera:0,0,1,1280,720"},
        {"COLLIDER|-2147483648|0|0|0|0",
         "rects: debug: sprites: colliders:[-2147483648 0,0,0,0] camera:0,0,1,1280,720"},
        {"COLLIDER|2147483648|0|0|0|0", kEmpty},
        {"COLLIDER|7|1|2|3", kEmpty},
        {"COLLIDER|7|1|2|3|4|5", kEmpty},
        {"COLLIDER|7.9|1|2|3|4", "rects: debug: sprites: colliders:[7 1,2,3,4] camera:0,0,1,1280,720"},
        // tags only as whole tags with their separator
        {"RECTANGLE|1|2|3|4|5|6|7", kEmpty},
        {"rect|1|2|3|4|5|6|7", kEmpty},
    };
    // Each case runs in a fresh assembler, so records from earlier cases do not accumulate.
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        FrameAssembler fresh;
        fresh.SetProjectDirectory(temporary.Path());
        // Both streams are captured to show that dropped data lines print nothing and nothing
        // reaches stderr.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(fresh.HandleLine(c.line));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // Lines whose tag matches no rule are printed as host text to stdout, so only their stdout
        // goes unchecked.
        const bool isText =
            std::string(c.line).find("RECTANGLE") == 0 || std::string(c.line).find("rect") == 0;
        EXPECT_EQ(Describe(fresh), c.expected);
        EXPECT_EQ(err, "");
        if (!isText)
        {
            EXPECT_EQ(out, "") << "data lines are dropped without a message";
        }
    }
}

// Such a sprite is drawn as its fallback box, with a warning, like a sprite
// whose file is missing.
TEST_F(HandleLineTest, AnUnresolvableTexturePathIsKeptAsWritten)
{
    // A 300-byte name component is a text the resolver cannot resolve. The sprite is still kept,
    // with a relative text joined to the project and, on POSIX, an absolute text left as written.
    const std::string tooLong(300, 'n');
    EXPECT_NO_THROW(frame.HandleLine("SPRITE|0|0|1|1|1|1|1|" + tooLong + "/a.png"));
    EXPECT_NO_THROW(frame.HandleLine("SPRITE|0|0|1|1|1|1|1|/" + tooLong + "|True|True"));
    frame.HandleLine("SPRITE|0|0|1|1|1|1|1|ok.png");
    const auto& sprites = frame.GetSnapshot().sprites;
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].texturePath, temporary.Path() / (tooLong + "/a.png"));
#ifdef _WIN32
    // Windows takes a 300-character name like any other: resolved on the
    // project's drive.
    EXPECT_EQ(sprites[1].texturePath, temporary.Path().root_name() / ("/" + tooLong));
#else
    EXPECT_EQ(sprites[1].texturePath, std::filesystem::path("/" + tooLong));
#endif
    // The flip fields after an unresolvable path are still read.
    EXPECT_TRUE(sprites[1].flipX);
}

TEST_F(HandleLineTest, AnEmptyTexturePathResolvesToTheProjectDirectory)
{
    // An empty texture field still makes a sprite, and its flips and colour are read as usual.
    frame.HandleLine("SPRITE|0|0|32|32|1|2|3||True|True");
    ASSERT_EQ(frame.GetSnapshot().sprites.size(), 1u);
    const SpriteCommand& sprite = frame.GetSnapshot().sprites[0];
    EXPECT_EQ(sprite.texturePath, ResolvePath(temporary.Path(), ""));
    EXPECT_TRUE(sprite.flipX);
    EXPECT_TRUE(sprite.flipY);
    EXPECT_EQ(sprite.color, (Color3{1, 2, 3}));
}

// Each kind goes to its own list in arrival order; lines of other kinds in between do not disturb
// that order.
TEST_F(HandleLineTest, RecordsAppendInTheOrderOfTheirLines)
{
    frame.HandleLine("RECT|1|0|0|0|0|0|0");
    frame.HandleLine("COLLIDER|1|0|0|0|0");
    frame.HandleLine("RECT|2|0|0|0|0|0|0");
    frame.HandleLine("DEBUG_RECT|3|0|0|0|0|0|0");
    ASSERT_EQ(frame.GetSnapshot().rects.size(), 2u);
    EXPECT_EQ(frame.GetSnapshot().rects[0].x, 1.0f);
    EXPECT_EQ(frame.GetSnapshot().rects[1].x, 2.0f);
    EXPECT_EQ(frame.GetSnapshot().debugRects.size(), 1u);
    EXPECT_EQ(frame.GetColliders().size(), 1u);
}

struct LogCase
{
    const char* line;
    std::string out;
    std::string err;
};

TEST_F(HandleLineTest, LogErrorAndTextLinesGoToTheConsole)
{
    // Only "Warn" and "Error" are level words; any other word, or none, prints as Info. Errors go
    // to stderr, everything else to stdout. "LOG|Warn", with no message separator, prints nothing,
    // while "ERROR|" prints an empty error. Unknown lines are echoed at Info with a "[ScriptHost]"
    // prefix and their bytes kept, trailing CR included. A bare tag without its separator is such
    // a line, and the empty line prints nothing.
    const std::vector<LogCase> cases = {
        {"LOG|Warn|disk|full", "[Warn] disk|full\n", ""},
        {"LOG|Debug|x", "[Info] x\n", ""},
        {"LOG|Info|hello world", "[Info] hello world\n", ""},
        {"LOG|warn|x", "[Info] x\n", ""},
        {"LOG|Warning|x", "[Info] x\n", ""},
        {"LOG|Error|boom", "", "[Error] boom\n"},
        {"LOG||text", "[Info] text\n", ""},
        {"LOG|Info|", "[Info] \n", ""},
        {"LOG|Warn", "", ""},
        {"LOG|", "", ""},
        {"ERROR|NullReference", "", "[Error] NullReference\n"},
        {"ERROR|a|b", "", "[Error] a|b\n"},
        {"ERROR|", "", "[Error] \n"},
        {"hello", "[Info] [ScriptHost] hello\n", ""},
        {"", "", ""},
        {"READY ", "[Info] [ScriptHost] READY \n", ""},
        {" READY", "[Info] [ScriptHost]  READY\n", ""},
        {"READY\r", "[Info] [ScriptHost] READY\r\n", ""},
        {"ERROR", "[Info] [ScriptHost] ERROR\n", ""},
        {"LOG", "[Info] [ScriptHost] LOG\n", ""},
        {"RECT", "[Info] [ScriptHost] RECT\n", ""},
        {"Unhandled exception. System.Exception: x",
         "[Info] [ScriptHost] Unhandled exception. System.Exception: x\n", ""},
    };
    for (const LogCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        frame.HandleLine(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    }
    // All cases share one assembler, so this confirms that none of them set the ready flag or
    // added state.
    EXPECT_FALSE(frame.IsReadyReceived());
    EXPECT_EQ(Describe(), kEmpty);
}

TEST_F(HandleLineTest, HandshakeWordsSetTheirFlagsAsWholeLinesOnly)
{
    frame.HandleLine("READY");
    EXPECT_TRUE(frame.IsReadyReceived());
    EXPECT_FALSE(frame.IsStartedReceived());
    frame.HandleLine("STARTED");
    EXPECT_TRUE(frame.IsStartedReceived());
    // "END_FRAME " with a trailing blank is echoed as text; stdout is captured only to keep it
    // quiet.
    testing::internal::CaptureStdout();
    frame.HandleLine("END_FRAME ");
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(frame.IsEndFrameReceived());
    frame.HandleLine("END_FRAME");
    EXPECT_TRUE(frame.IsEndFrameReceived());
}

// After ClearFrame the four lists and the end-frame flag are cleared, while the camera and the
// ready flag stay.
TEST_F(HandleLineTest, ClearFrameEmptiesTheListsButKeepsCameraAndHandshakes)
{
    frame.HandleLine("READY");
    frame.HandleLine("CAMERA|5|6|2|800|600");
    frame.HandleLine("RECT|1|2|3|4|5|6|7");
    frame.HandleLine("SPRITE|1|2|3|4|5|6|7|a.png");
    frame.HandleLine("DEBUG_RECT|1|2|3|4|5|6|7");
    frame.HandleLine("COLLIDER|1|2|3|4|5");
    frame.HandleLine("END_FRAME");
    frame.ClearFrame();
    EXPECT_EQ(Describe(), "rects: debug: sprites: colliders: camera:5,6,2,800,600");
    EXPECT_TRUE(frame.IsReadyReceived());
    EXPECT_FALSE(frame.IsEndFrameReceived());
}

TEST_F(HandleLineTest, LinesFromTheChildAreFramedBeforeHandling)
{
    // The trailing "REA" has no LF yet, so it is held until the next chunk completes it as
    // "READY".
    frame.ReceiveOutput("RECT|1|2|3|4|5|6|7\r\nREA");
    EXPECT_EQ(frame.GetSnapshot().rects.size(), 1u);
    EXPECT_FALSE(frame.IsReadyReceived());
    // One CR before the LF is removed. The "\r\r\n" below leaves "STARTED\r", which is echoed as
    // text and does not set the flag.
    frame.ReceiveOutput("DY\r\n");
    EXPECT_TRUE(frame.IsReadyReceived());
    testing::internal::CaptureStdout();
    frame.ReceiveOutput("STARTED\r\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Info] [ScriptHost] STARTED\r\n");
    EXPECT_FALSE(frame.IsStartedReceived());
}

// The cache is keyed by the texture text. 2001 sprites with three distinct texts cost three
// resolves, even though "./player.png" resolves to the same path as "player.png".
TEST_F(HandleLineTest, TexturePathsAreResolvedOncePerDistinctText)
{
    for (int i = 0; i < 1000; ++i)
    {
        frame.HandleLine("SPRITE|0|0|1|1|1|1|1|player.png");
        frame.HandleLine("SPRITE|0|0|1|1|1|1|1|enemy.png|true|false");
    }
    frame.HandleLine("SPRITE|0|0|1|1|1|1|1|./player.png");
    EXPECT_EQ(frame.GetSnapshot().sprites.size(), 2001u);
    // ResolveCount is the number of texts actually resolved, not the number of lookups.
    EXPECT_EQ(BridgeTestAccess::TexturePaths(frame).ResolveCount(), 3u);
    EXPECT_EQ(frame.GetSnapshot().sprites.front().texturePath,
              frame.GetSnapshot().sprites.back().texturePath);
    // Sprites of one text share one path: no path is made per line.
    EXPECT_EQ(&frame.GetSnapshot().sprites[0].texturePath.Path(),
              &frame.GetSnapshot().sprites[2].texturePath.Path());

    // Also a text that cannot be resolved is tried once.
    const std::string tooLong(300, 'n');
    // Ten lines with one unresolvable text add a single resolve, so a failed text is remembered
    // too.
    for (int i = 0; i < 10; ++i)
    {
        frame.HandleLine("SPRITE|0|0|1|1|1|1|1|" + tooLong);
    }
    EXPECT_EQ(BridgeTestAccess::TexturePaths(frame).ResolveCount(), 4u);
}

// Three times kMaxEntries distinct texts are resolved. The size never exceeds the limit, and each
// text still resolves to the right path.
TEST(TexturePathCache, StaysBoundedWhateverTheTexts)
{
    TemporaryDirectory temporary;
    TexturePathCache cache;
    cache.SetBase(temporary.Path());
    for (std::size_t i = 0; i < 3 * TexturePathCache::kMaxEntries; ++i)
    {
        const std::string text = "t" + std::to_string(i) + ".png";
        const SharedPath* resolved = cache.Resolve(text);
        ASSERT_NE(resolved, nullptr);
        EXPECT_EQ(*resolved, temporary.Path() / text);
        EXPECT_LE(cache.Size(), TexturePathCache::kMaxEntries);
    }
}

// Rects and colliders are each capped at kMaxRecordsPerList. Both lists overflow, yet stdout holds
// one warning line. ClearFrame lifts the cap for the next frame.
TEST_F(HandleLineTest, OneFrameHoldsAtMostTheRecordLimit)
{
    testing::internal::CaptureStdout();
    for (std::size_t i = 0; i < FrameAssembler::kMaxRecordsPerList + 5; ++i)
    {
        frame.HandleLine("RECT|1|2|3|4|5|6|7");
        frame.HandleLine("COLLIDER|1|2|3|4|5");
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(frame.GetSnapshot().rects.size(), FrameAssembler::kMaxRecordsPerList);
    EXPECT_EQ(frame.GetColliders().size(), FrameAssembler::kMaxRecordsPerList);
    EXPECT_EQ(out, "[Warn] Script host sent more than 262144 records of one kind in one frame; the rest were "
                   "dropped.\n");
    frame.ClearFrame();
    frame.HandleLine("RECT|1|2|3|4|5|6|7");
    EXPECT_EQ(frame.GetSnapshot().rects.size(), 1u);
}

// One warning for the first over-long line, not one a frame: the later ones
// are counted, reported at most every few seconds and at the end.
TEST_F(HandleLineTest, OverLongLinesAreWarnedAboutOnceThenCounted)
{
    // A line just one byte over kMaxLineLength. The END_FRAME after each one is still handled, so
    // framing resumes after a dropped line.
    const std::string tooLong(LineAssembler::kMaxLineLength + 1, 'x');
    testing::internal::CaptureStdout();
    for (int count = 0; count < 30; ++count)
    {
        frame.ReceiveOutput(tooLong + "\nEND_FRAME\n");
        EXPECT_TRUE(frame.IsEndFrameReceived());
        frame.ClearFrame();
    }
    const std::string during = testing::internal::GetCapturedStdout();
    EXPECT_EQ(during, "[Warn] Script host line longer than 1048576 bytes was dropped.\n");
    testing::internal::CaptureStdout();
    // Called with true, it prints the 29 over-long lines counted after the first warning.
    frame.ReportDroppedLines(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Warn] Script host sent 29 more lines longer than 1048576 bytes; they were dropped.\n");
}

} // namespace
} // namespace Marrowvane

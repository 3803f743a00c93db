// The shared protocol vectors (engine/csharp/protocol-vectors.txt), which the
// C# tests read too: every data line the script host writes reads back to its
// values here, and every FRAME line and every line of the "input" and
// "gamepad" extensions the engine composes is the one listed.
#include "core/FileSystem.h"
#include "image/Surface.h"
#include "platform/InputState.h"
#include "script/FrameAssembler.h"
#include "script/ProtocolExtensions.h"
#include "script/ScriptProtocol.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// One line of the vectors file: the kind before the first tab, the values between the two tabs,
// and the protocol line after the second tab, kept verbatim.
struct Vector
{
    std::string kind;
    std::vector<std::string> values;
    std::string line;
};

std::vector<Vector> ReadVectors()
{
    // If the file cannot be opened, getline fails at once and no vectors are returned, which the
    // ASSERT_FALSE in EveryLineMeansItsValuesOnBothSides reports.
    std::ifstream file(std::filesystem::path(MARROWVANE_SOURCE_DIR) / "engine/csharp/protocol-vectors.txt");
    std::vector<Vector> vectors;
    for (std::string text; std::getline(file, text);)
    {
        // Blank lines and lines starting with # are skipped as comments.
        if (text.empty() || text[0] == '#')
        {
            continue;
        }
        const auto firstTab = text.find('\t');
        // Each data line needs two tabs; the values field is the text strictly between them.
        const auto secondTab = text.find('\t', firstTab + 1);
        Vector vector{text.substr(0, firstTab), {}, text.substr(secondTab + 1)};
        std::istringstream values(text.substr(firstTab + 1, secondTab - firstTab - 1));
        // operator>> splits on any run of white space, so values never hold blanks; Joined,
        // GameText and the path helpers rebuild multi-word fields with single blanks.
        for (std::string value; values >> value;)
        {
            vector.values.push_back(value);
        }
        vectors.push_back(std::move(vector));
    }
    return vectors;
}

// Loose readers with no error check: a value with no number in it reads as 0.
float F(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

int I(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

void ExpectRect(const RectCommand& rect, const std::vector<std::string>& v)
{
    EXPECT_EQ(rect.x, F(v[0]));
    EXPECT_EQ(rect.y, F(v[1]));
    EXPECT_EQ(rect.width, F(v[2]));
    EXPECT_EQ(rect.height, F(v[3]));
    // Values 4 to 6 are red, green and blue, narrowed to bytes.
    EXPECT_EQ(rect.color, (Color3{static_cast<std::uint8_t>(I(v[4])), static_cast<std::uint8_t>(I(v[5])),
                                  static_cast<std::uint8_t>(I(v[6]))}));
}

// "-" means nothing is held. Otherwise the list is split on commas and each code is marked held
// through the given setter: "65,66" calls set(65, true) and set(66, true).
void SetHeld(const std::string& list, void (*set)(std::uint32_t, bool))
{
    if (list == "-")
    {
        return;
    }
    std::istringstream codes(list);
    for (std::string code; std::getline(codes, code, ',');)
    {
        set(static_cast<std::uint32_t>(I(code)), true);
    }
}

// Lines of the "audio" extension (EveryAudioLineMeansItsValues).
bool IsAudioKind(const std::string& kind)
{
    return kind.starts_with("SOUND_") || kind.starts_with("MUSIC_") || kind == "VOLUME";
}

// Lines of the "reload" and "errors" extensions (EveryReloadAndErrorLineMeansItsValues).
bool IsReloadOrErrorKind(const std::string& kind)
{
    return kind == "RELOADED" || kind == "RELOAD_FAILED" || kind == "GAME_ERROR";
}

// Lines of protocol version 2 that the script host writes.
bool IsVersion2HostKind(const std::string& kind)
{
    // Kinds left to EveryVersion2LineMeansItsValues and skipped by
    // EveryLineMeansItsValuesOnBothSides. That test in turn skips the audio, reload and error
    // kinds, which have their own tests.
    return kind == "FILL" || kind == "IMAGE" || kind == "QUIT" || kind == "EXTENSIONS" ||
           kind == "TEXT_DRAW" || IsAudioKind(kind) || IsReloadOrErrorKind(kind);
}

std::uint32_t Argb(const std::vector<std::string>& v, std::size_t first)
{
    // Four values from first on, as red, green, blue and alpha, packed the way the engine packs a
    // pixel so that colors compare as one integer.
    return PackPixel(Color3{static_cast<std::uint8_t>(I(v[first])),
                            static_cast<std::uint8_t>(I(v[first + 1])),
                            static_cast<std::uint8_t>(I(v[first + 2]))},
                     static_cast<std::uint8_t>(I(v[first + 3])));
}

// layer, space, x, y, w, h, r, g, b, a: the start of FILL and IMAGE.
void ExpectPlacedBox(const DrawCommand& draw, const std::vector<std::string>& v)
{
    EXPECT_EQ(draw.layer, I(v[0]));
    // Space 0 means world and any other value means screen.
    EXPECT_EQ(draw.space, I(v[1]) == 0 ? DrawSpace::World : DrawSpace::Screen);
    EXPECT_EQ(draw.x, F(v[2]));
    EXPECT_EQ(draw.y, F(v[3]));
    EXPECT_EQ(draw.width, F(v[4]));
    EXPECT_EQ(draw.height, F(v[5]));
    EXPECT_EQ(draw.color, Argb(v, 6));
}

// The game's text of a TEXT_DRAW vector: the values from the 14th on, with
// <LF> a line break and <CR> a carriage return (which the script host drops).
std::string GameText(const std::vector<std::string>& v)
{
    std::string text;
    // The 14th value is index 13. Rejoining with single blanks assumes the game text used single
    // blanks between words.
    for (std::size_t i = 13; i < v.size(); ++i)
    {
        text += (i > 13 ? " " : "") + v[i];
    }
    // Every <CR> is removed and every <LF> becomes a newline, so the values "a<CR><LF>b" give
    // "a\nb".
    for (std::size_t at; (at = text.find("<CR>")) != std::string::npos;)
    {
        text.erase(at, 4);
    }
    for (std::size_t at; (at = text.find("<LF>")) != std::string::npos;)
    {
        text.replace(at, 4, "\n");
    }
    return text;
}

void ExpectText(const DrawCommand& draw, const std::vector<std::string>& v,
                const std::filesystem::path& project)
{
    EXPECT_EQ(draw.kind, DrawKind::Text);
    EXPECT_EQ(draw.layer, I(v[0]));
    EXPECT_EQ(draw.space, I(v[1]) == 0 ? DrawSpace::World : DrawSpace::Screen);
    EXPECT_EQ(draw.x, F(v[2]));
    EXPECT_EQ(draw.y, F(v[3]));
    EXPECT_EQ(draw.textSize, F(v[4]));
    EXPECT_EQ(draw.color, Argb(v, 5));
    // Alignment is cast straight from the number, so the vector's numbers must match TextAlign's
    // values.
    EXPECT_EQ(draw.align, static_cast<TextAlign>(I(v[9])));
    EXPECT_EQ(draw.wrapWidth, F(v[10]));
    EXPECT_EQ(draw.pixelMode, I(v[11]) == 1);
    // "-" means no font and compares with an empty path; any other font resolves under the project
    // with dot segments removed.
    EXPECT_EQ(draw.fontPath, v[12] == "-" ? std::filesystem::path() : (project / v[12]).lexically_normal());
    EXPECT_EQ(draw.text, GameText(v));
}

// The values from first on, joined by single blanks.
std::string Joined(const std::vector<std::string>& v, std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < v.size(); ++i)
    {
        text += (i > first ? " " : "") + v[i];
    }
    return text;
}

TEST(ProtocolVectors, EveryReloadAndErrorLineMeansItsValues)
{
    // The count ensures the filter matched at least four lines, so a renamed kind or a trimmed
    // file cannot pass with nothing checked.
    int checked = 0;
    for (const Vector& vector : ReadVectors())
    {
        if (!IsReloadOrErrorKind(vector.kind))
        {
            continue;
        }
        SCOPED_TRACE(vector.line);
        ++checked;
        const auto& v = vector.values;
        // A host of version 1 that wrote it would only be shown.
        EXPECT_TRUE(std::holds_alternative<OtherRecord>(DecodeScriptLine(vector.line)));
        FrameAssembler frame;
        // reload and errors are agreed before READY; without that agreement the line decodes only
        // as plain text, as checked above.
        frame.HandleLine("EXTENSIONS|reload,errors");
        frame.HandleLine("READY");
        frame.HandleLine(vector.line);
        // The reload answer is taken for every kind, but it is checked only for RELOADED and
        // RELOAD_FAILED.
        const ReloadAnswer answer = frame.TakeReloadAnswer();
        if (vector.kind == "GAME_ERROR")
        {
            ASSERT_TRUE(frame.GetGameError().has_value());
            EXPECT_TRUE(frame.HasFrameGameError());
            EXPECT_EQ(frame.GetGameError()->count, I(v[0]));
            // A "-" place means none and is held as an empty string; the message is every value
            // from the third on.
            EXPECT_EQ(frame.GetGameError()->place, v[1] == "-" ? "" : v[1]);
            EXPECT_EQ(frame.GetGameError()->message, Joined(v, 2));
            continue;
        }
        EXPECT_EQ(answer.kind,
                  vector.kind == "RELOADED" ? ReloadAnswer::Kind::Reloaded : ReloadAnswer::Kind::Failed);
        // RELOADED carries no message; RELOAD_FAILED's message is all its values joined.
        EXPECT_EQ(answer.message, vector.kind == "RELOADED" ? "" : Joined(v, 0));
    }
    EXPECT_GE(checked, 4);
}

TEST(ProtocolVectors, EveryVersion2LineMeansItsValues)
{
    // A temporary project root, so relative image and font paths resolve to known absolute paths.
    Testing::TemporaryDirectory project;
    for (const Vector& vector : ReadVectors())
    {
        if (!IsVersion2HostKind(vector.kind))
        {
            continue;
        }
        SCOPED_TRACE(vector.line);
        const auto& v = vector.values;
        if (IsAudioKind(vector.kind) || IsReloadOrErrorKind(vector.kind))
        {
            continue;
        }
        if (vector.kind == "EXTENSIONS")
        {
            // The script host's offer, and the engine's answer in the same form.
            EXPECT_EQ(std::string(ProtocolTag::kExtensions) + FormatExtensionList(ParseExtensionList(v[0])),
                      vector.line);
            continue;
        }
        FrameAssembler frame;
        frame.SetProjectDirectory(project.Path());
        // Supported set first, then the script host's offer, then READY, so FILL, IMAGE, QUIT and
        // TEXT_DRAW are decoded as agreed lines.
        frame.SetSupportedExtensions(
            {ProtocolExtension::Draw, ProtocolExtension::Quit, ProtocolExtension::Text});
        frame.HandleLine("EXTENSIONS|draw,quit,text");
        frame.HandleLine("READY");
        frame.HandleLine(vector.line);
        const std::vector<DrawCommand>& draws = frame.GetSnapshot().draws;
        if (vector.kind == "QUIT")
        {
            EXPECT_TRUE(frame.IsQuitRequested());
            continue;
        }
        // Each FILL, IMAGE or TEXT_DRAW line must add exactly one draw.
        ASSERT_EQ(draws.size(), 1u);
        const DrawCommand& draw = draws[0];
        if (vector.kind == "TEXT_DRAW")
        {
            ExpectText(draw, v, project.Path());
            continue;
        }
        ExpectPlacedBox(draw, v);
        EXPECT_EQ(draw.kind, vector.kind == "IMAGE" ? DrawKind::Image : DrawKind::Fill);
        if (vector.kind == "IMAGE")
        {
            EXPECT_EQ(draw.fallback,
                      (Color3{static_cast<std::uint8_t>(I(v[10])), static_cast<std::uint8_t>(I(v[11])),
                              static_cast<std::uint8_t>(I(v[12]))}));
            EXPECT_EQ(draw.sourceX, I(v[13]));
            EXPECT_EQ(draw.sourceY, I(v[14]));
            EXPECT_EQ(draw.sourceWidth, I(v[15]));
            EXPECT_EQ(draw.sourceHeight, I(v[16]));
            EXPECT_EQ(draw.rotation, F(v[17]));
            EXPECT_EQ(draw.pivotX, F(v[18]));
            EXPECT_EQ(draw.pivotY, F(v[19]));
            // Value 20 is a bit mask: 1 flips X and 2 flips Y, so 3 flips both.
            EXPECT_EQ(draw.flipX, (I(v[20]) & 1) != 0);
            EXPECT_EQ(draw.flipY, (I(v[20]) & 2) != 0);
            // The texture value is decoded from UTF-8 into a path, joined to the project and
            // normalized.
            EXPECT_EQ(draw.texturePath, (project.Path() / PathFromUtf8(v[21])).lexically_normal());
        }
    }
}

using enum InputEventKind;

// Maps each input vector's kind to its event; a kind missing here falls through to the snapshot
// checks and fails there as unknown.
const std::map<std::string, InputEventKind> kInputEventKinds = {
    {"KEY_DOWN", KeyDown},
    {"KEY_REPEAT", KeyRepeat},
    {"KEY_UP", KeyUp},
    {"BUTTON_DOWN", ButtonDown},
    {"BUTTON_UP", ButtonUp},
    {"WHEEL", Wheel},
    {"TEXT", Text},
    {"MOUSE_ENTER", MouseEnter},
    {"MOUSE_LEAVE", MouseLeave},
    {"FOCUS_GAINED", FocusGained},
    {"FOCUS_LOST", FocusLost},
    {"RESIZE", Resize},
    {"PAD_ADDED", PadAdded},
    {"PAD_REMOVED", PadRemoved},
    {"PAD_DOWN", PadDown},
    {"PAD_UP", PadUp},
};

std::uint32_t U(const std::string& text)
{
    return static_cast<std::uint32_t>(I(text));
}

// The event of the values, recorded the way the window binding records it,
// as the engine writes it.
std::string ComposeEventLine(InputEventKind kind, const std::vector<std::string>& v)
{
    // A fresh recorder for each call, so the only event in it is the one added below.
    InputEvents record;
    switch (kind)
    {
    case KeyDown:
    case KeyRepeat:
    case KeyUp: record.AddKey(kind, U(v[0])); break;
    case ButtonDown:
    case ButtonUp: record.AddButton(kind, U(v[0]), I(v[1]), I(v[2])); break;
    case Wheel: record.AddWheel(F(v[0]), F(v[1])); break;
    case Text: record.AddText(v[0]); break;
    case MouseEnter:
    case MouseLeave:
    case FocusGained:
    case FocusLost: record.Add(kind); break;
    case Resize: record.AddResize(I(v[0]), I(v[1])); break;
    case PadAdded: record.AddPad(I(v[0]), v[1]); break;
    case PadRemoved: record.RemovePad(I(v[0])); break;
    case PadDown:
    case PadUp: record.AddPadButton(kind, I(v[0]), U(v[1])); break;
    }
    // Pad events come from a separate list, so whichever list is not empty is used. A line is
    // written only for exactly one event; otherwise the result is empty and the comparison fails.
    const auto events = record.Events().empty() ? record.PadEvents() : record.Events();
    std::string line;
    if (events.size() == 1)
    {
        AppendInputEventLine(line, events[0], record.TextOf(events[0]));
    }
    return line;
}

TEST(ProtocolVectors, EveryLineMeansItsValuesOnBothSides)
{
    const std::vector<Vector> vectors = ReadVectors();
    ASSERT_FALSE(vectors.empty());
    Testing::TemporaryDirectory project;
    for (const Vector& vector : vectors)
    {
        SCOPED_TRACE(vector.line);
        if (IsVersion2HostKind(vector.kind))
        {
            continue; // EveryVersion2LineMeansItsValues
        }
        const auto& v = vector.values;
        FrameAssembler frame;
        frame.SetProjectDirectory(project.Path());
        if (vector.kind == "FRAME")
        {
            // Input state is global, so it is reset before the vector's keys, cursor and buttons
            // are set and reset again afterwards, so no held key carries into other tests.
            ResetInputStateForTests();
            SetHeld(v[1], SetKeyState);
            // v[2] is "x,y": strtol reads x up to the comma, and y is read from just after it.
            SetMousePosition(I(v[2]), I(v[2].substr(v[2].find(',') + 1)));
            SetHeld(v[3], SetMouseButtonState);
            std::string line;
            // ComposeFrameLine reads held keys, mouse position and buttons from the global state
            // set above; v[0] is its float argument.
            ComposeFrameLine(F(v[0]), line);
            EXPECT_EQ(line, vector.line);
            ResetInputStateForTests();
            continue;
        }
        if (const auto event = kInputEventKinds.find(vector.kind); event != kInputEventKinds.end())
        {
            EXPECT_EQ(ComposeEventLine(event->second, v), vector.line);
            continue;
        }
        if (vector.kind == "PAD")
        {
            std::string line;
            // Pad index, then six axis values in the order the vector lists them.
            AppendPadLine(line, PadAxes{I(v[0]), F(v[1]), F(v[2]), F(v[3]), F(v[4]), F(v[5]), F(v[6])});
            EXPECT_EQ(line, vector.line);
            continue;
        }
        // The remaining kinds are fed with no EXTENSIONS or READY before them.
        frame.HandleLine(vector.line);
        const FrameSnapshot& snapshot = frame.GetSnapshot();
        if (vector.kind == "RECT" || vector.kind == "DEBUG_RECT")
        {
            const auto& list = vector.kind == "RECT" ? snapshot.rects : snapshot.debugRects;
            ASSERT_EQ(list.size(), 1u);
            ExpectRect(list[0], v);
        }
        else if (vector.kind == "SPRITE")
        {
            ASSERT_EQ(snapshot.sprites.size(), 1u);
            const SpriteCommand& sprite = snapshot.sprites[0];
            ExpectRect(RectCommand{sprite.x, sprite.y, sprite.width, sprite.height, sprite.color}, v);
            // The path starts at the eighth value and takes every value except the last two, which
            // are the flip flags.
            std::string path = v[7];
            for (std::size_t i = 8; i + 2 < v.size(); ++i)
            {
                path += " " + v[i]; // a path may hold blanks
            }
            EXPECT_EQ(sprite.texturePath, (project.Path() / path).lexically_normal());
            // The flags are the words true and false; anything else reads as false.
            EXPECT_EQ(sprite.flipX, v[v.size() - 2] == "true");
            EXPECT_EQ(sprite.flipY, v[v.size() - 1] == "true");
        }
        else if (vector.kind == "CAMERA")
        {
            EXPECT_EQ(snapshot.camera.x, F(v[0]));
            EXPECT_EQ(snapshot.camera.y, F(v[1]));
            EXPECT_EQ(snapshot.camera.zoom, F(v[2]));
            EXPECT_EQ(snapshot.camera.viewWidth, F(v[3]));
            EXPECT_EQ(snapshot.camera.viewHeight, F(v[4]));
        }
        else if (vector.kind == "COLLIDER")
        {
            ASSERT_EQ(frame.GetColliders().size(), 1u);
            const ColliderInfo& collider = frame.GetColliders()[0];
            EXPECT_EQ(collider.id, I(v[0]));
            EXPECT_EQ(collider.x, F(v[1]));
            EXPECT_EQ(collider.y, F(v[2]));
            EXPECT_EQ(collider.width, F(v[3]));
            EXPECT_EQ(collider.height, F(v[4]));
        }
        else
        {
            // Every kind in the file must be handled by one of these tests.
            ADD_FAILURE() << "unknown kind " << vector.kind;
        }
    }
}

TEST(ProtocolVectors, EveryAudioLineMeansItsValues)
{
    Testing::TemporaryDirectory project;
    std::size_t seen = 0;
    for (const Vector& vector : ReadVectors())
    {
        if (!IsAudioKind(vector.kind))
        {
            continue;
        }
        SCOPED_TRACE(vector.line);
        ++seen;
        const auto& v = vector.values;
        FrameAssembler frame;
        frame.SetProjectDirectory(project.Path());
        // Audio lines are decoded only after audio and crossfade are agreed and READY has been
        // seen.
        frame.HandleLine("EXTENSIONS|audio,crossfade");
        frame.HandleLine("READY");
        frame.HandleLine(vector.line);
        const std::vector<AudioCommand> commands = frame.TakeAudioCommands();
        ASSERT_EQ(commands.size(), 1u);
        const AudioCommand& command = commands[0];
        // The path is every value from first on, rejoined with blanks and decoded from UTF-8 under
        // the project. Unlike texture and font paths, it is not normalized before comparing.
        const auto joined = [&v, &project](std::size_t first)
        {
            std::string text = v[first];
            for (std::size_t i = first + 1; i < v.size(); ++i)
            {
                text += ' ' + v[i];
            }
            return project.Path() / PathFromUtf8(text);
        };
        if (vector.kind == "SOUND_PLAY" || vector.kind == "SOUND_SET" || vector.kind == "SOUND_STOP")
        {
            EXPECT_EQ(command.handle, I(v[0]));
        }
        // SOUND_PLAY and SOUND_SET share volume, pan and pitch as values 2 to 4.
        if (vector.kind == "SOUND_PLAY" || vector.kind == "SOUND_SET")
        {
            EXPECT_EQ(command.params.volume, F(v[1]));
            EXPECT_EQ(command.params.pan, F(v[2]));
            EXPECT_EQ(command.params.pitch, F(v[3]));
        }
        if (vector.kind == "SOUND_PLAY")
        {
            EXPECT_EQ(command.kind, AudioCommand::Kind::Play);
            EXPECT_EQ(command.loop, v[4] == "1");
            EXPECT_EQ(command.path, joined(5));
        }
        else if (vector.kind == "MUSIC_PLAY")
        {
            EXPECT_EQ(command.kind, AudioCommand::Kind::PlayMusic);
            EXPECT_EQ(command.loop, v[0] == "1");
            EXPECT_EQ(command.seconds, F(v[1]));
            // A plain MUSIC_PLAY must leave crossFade at zero; only MUSIC_CROSSFADE sets it, from
            // its third value.
            EXPECT_EQ(command.crossFade, 0.0f);
            EXPECT_EQ(command.path, joined(2));
        }
        else if (vector.kind == "MUSIC_CROSSFADE")
        {
            EXPECT_EQ(command.kind, AudioCommand::Kind::PlayMusic);
            EXPECT_EQ(command.loop, v[0] == "1");
            EXPECT_EQ(command.seconds, F(v[1]));
            EXPECT_EQ(command.crossFade, F(v[2]));
            EXPECT_EQ(command.path, joined(3));
        }
        else if (vector.kind == "MUSIC_STOP")
        {
            EXPECT_EQ(command.kind, AudioCommand::Kind::StopMusic);
            EXPECT_EQ(command.seconds, F(v[0]));
        }
        else if (vector.kind == "VOLUME")
        {
            EXPECT_EQ(command.kind, AudioCommand::Kind::Volumes);
            // Compared as vectors, so a failure shows all three volumes at once.
            EXPECT_EQ((std::vector<float>{command.master, command.music, command.effects}),
                      (std::vector<float>{F(v[0]), F(v[1]), F(v[2])}));
        }
    }
    // At least eight audio lines must be found, so a file that lost them cannot pass.
    EXPECT_GE(seen, 8u);
}

} // namespace
} // namespace Marrowvane

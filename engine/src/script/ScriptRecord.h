#pragma once

#include "audio/AudioCommand.h"
#include "render/FrameSnapshot.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace Marrowvane
{

// One line from the script host as DecodeScriptLine reads it, before the
// bridge applies it. Texts are views into the line: valid while it is.

struct ReadyRecord
{
};

struct StartedRecord
{
};

struct EndFrameRecord
{
};

struct LogRecord
{
    enum class Level : std::uint8_t
    {
        Info,
        Warn,
        Error,
    };

    Level level = Level::Info;
    std::string_view message;
};

struct ErrorRecord
{
    std::string_view message;
};

struct RectRecord
{
    RectCommand rect;
};

// A SpriteCommand before its texture text is resolved against the project
// directory: box holds the place and the fallback colour.
struct SpriteRecord
{
    RectCommand box;
    std::string_view texture;
    bool flipX = false;
    bool flipY = false;
};

// A CAMERA line stores its values one by one in the order of kFields and
// keeps those before a failing one: the first storedFields of them hold.
struct CameraRecord
{
    static constexpr std::array<float Camera::*, 5> kFields = {&Camera::x, &Camera::y, &Camera::zoom,
                                                               &Camera::viewWidth, &Camera::viewHeight};

    Camera camera;
    std::size_t storedFields = 0;
};

struct ColliderRecord
{
    ColliderInfo collider;
};

struct DebugRectRecord
{
    RectCommand rect;
};

// The script host's EXTENSIONS line: line is the whole line, list the
// comma list after the tag.
struct ExtensionsRecord
{
    std::string_view line;
    std::string_view list;
};

// FILL (draw extension): a DrawCommand of kind Fill.
struct FillRecord
{
    DrawCommand draw;
};

// IMAGE (draw extension): a DrawCommand before its texture text is resolved.
struct ImageRecord
{
    DrawCommand draw;
    std::string_view texture;
};

// TEXT_DRAW (text extension): a DrawCommand of kind Text before its font is
// resolved and its text unescaped (UnescapeDrawnText).
struct TextRecord
{
    DrawCommand draw;
    std::string_view font; // empty for the built-in font
    std::string_view text;
};

// QUIT, with the "quit" extension agreed: end the run after this frame.
struct QuitRecord
{
};

// RELOADED ("reload" extension): the game runs its new code.
struct ReloadedRecord
{
};
// RELOAD_FAILED ("reload" extension): the old code runs on; message says why.
struct ReloadFailedRecord
{
    std::string_view message;
};
// GAME_ERROR ("errors" extension): game code threw in this frame; count is
// how often this error was thrown so far, place where in the game's code
// (may be empty), message the error itself.
struct GameErrorRecord
{
    std::int32_t count = 0;
    std::string_view place;
    std::string_view message;
};
// A line of the "audio" extension: command without its path, and the path
// text (empty for the lines that have none).
struct AudioRecord
{
    AudioCommand command;
    std::string_view path;
};

// A line no rule takes; shown on the console as it is.
struct OtherRecord
{
    std::string_view line;
};

// An empty line, or a data line with the wrong field count or a number that
// does not parse: nothing to apply.
struct DroppedRecord
{
};

using ScriptRecord =
    std::variant<DroppedRecord, ReadyRecord, StartedRecord, EndFrameRecord, LogRecord, ErrorRecord,
                 RectRecord, SpriteRecord, CameraRecord, ColliderRecord, DebugRectRecord, ExtensionsRecord,
                 QuitRecord, FillRecord, ImageRecord, AudioRecord, TextRecord, ReloadedRecord,
                 ReloadFailedRecord, GameErrorRecord, OtherRecord>;

} // namespace Marrowvane

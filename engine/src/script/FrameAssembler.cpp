/*
 * Turns the script host's output bytes into the engine's per-frame state. ReceiveOutput feeds
 * bytes to a line buffer, and each whole line is decoded against the agreed extensions. The line
 * then goes to the Apply overload for its record kind, which appends draws, sprites, rects,
 * colliders or audio commands under a per-list limit. When answers are counted, records collect in
 * the receiving lists and move into the snapshot on each END_FRAME, while FrameSent and
 * answersComplete track the frames still unanswered. ClearFrame resets per-frame lists and flags,
 * and warnings about overlong lines and excess records are limited in how often they repeat.
 */
#include "script/FrameAssembler.h"

#include "core/Log.h"
#include "image/Surface.h"
#include "script/ScriptProtocol.h"

#include <exception>
#include <iterator>
#include <variant>

namespace Marrowvane
{

namespace
{

// Lines too long to take are reported one by one at most this often; the
// ones in between are counted.
constexpr std::chrono::seconds kDroppedLineReportInterval{5};

} // namespace

FrameAssembler::FrameAssembler() : droppedLines(kDroppedLineReportInterval) {}

void FrameAssembler::ShowHostText(std::string_view text)
{
    LogInfo("[ScriptHost] " + std::string(text));
}

void FrameAssembler::FinishOutput()
{
    lineBuffer.Finish(ShowHostText);
}

void FrameAssembler::FrameSent()
{
    if (framesSent == 0)
    {
        // Camera records may set only some fields, so the receiving camera starts from the current
        // one and the untouched fields keep their values.
        receiving.camera = snapshot.camera; // as the answer to START left it
    }
    ++framesSent;
}

void FrameAssembler::FrameWaitEnded()
{
    // With every sent frame answered, whatever has collected in the receiving lists since the last
    // END_FRAME moves into the snapshot too.
    if (CountsAnswers() && answersComplete == framesSent)
    {
        TakeReceived();
    }
}

bool FrameAssembler::AnsweredOnlyTheLastFrameSince(Clock::time_point since) const
{
    // True when exactly one sent frame is unanswered, endFrameReceived is not set, and the latest
    // answer came at or after since.
    return CountsAnswers() && !endFrameReceived && answersComplete + 1 == framesSent &&
           lastEndFrameAt >= since;
}

void FrameAssembler::Apply(const EndFrameRecord&)
{
    if (!CountsAnswers())
    {
        endFrameReceived = true;
        return;
    }
    // An END_FRAME that no FRAME asked for completes nothing.
    if (answersComplete >= framesSent)
    {
        return;
    }
    // With 3 frames sent and 1 answered, this END_FRAME makes 2 and endFrameReceived stays false;
    // the next one makes 3 and sets it.
    ++answersComplete;
    lastEndFrameAt = Clock::now();
    // The complete answer replaces the last one; the draws of an earlier,
    // late answer go with it.
    ClearDraws(snapshot);
    TakeReceived();
    endFrameReceived = answersComplete == framesSent;
}

void FrameAssembler::TakeReceived()
{
    snapshot.camera = receiving.camera;
    const auto take = [](auto& to, auto& from)
    {
        // Swapping hands the receiving side the snapshot's emptied list, so both lists keep their
        // capacity from frame to frame.
        if (to.empty())
        {
            to.swap(from); // no copy: the lists trade their memory
        }
        else
        {
            to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
        }
        // After the insert branch the moved-from items are still there; clear empties the source
        // list in both branches.
        from.clear();
    };
    take(snapshot.rects, receiving.rects);
    take(snapshot.sprites, receiving.sprites);
    take(snapshot.debugRects, receiving.debugRects);
    take(snapshot.draws, receiving.draws);
}

void FrameAssembler::ReportDroppedLines(bool now)
{
    droppedLines.Add(lineBuffer.TakeDroppedLines());
    const bool first = !droppedLines.HasReported();
    // first is read before Take, so the first report gets its own wording. count is what Take
    // releases now, and when it is 0 nothing is logged; a later report reads, for example, "sent 3
    // more lines ... they were dropped".
    const std::int64_t count = droppedLines.Take(Clock::now(), now);
    const std::string limit = std::to_string(LineAssembler::kMaxLineLength) + " bytes";
    if (count == 1 && first)
    {
        LogWarn("Script host line longer than " + limit + " was dropped.");
    }
    else if (count > 0)
    {
        LogWarn("Script host sent " + std::to_string(count) + (first ? "" : " more") +
                (count == 1 ? " line" : " lines") + " longer than " + limit + "; " +
                (count == 1 ? "it was" : "they were") + " dropped.");
    }
}

void FrameAssembler::ReceiveOutput(std::string_view bytes)
{
    lineBuffer.Feed(bytes, [this](std::string_view line) { HandleLine(line); });
    // A count still pending from an earlier call is offered again here, even when this input
    // dropped nothing.
    if (lineBuffer.HasDroppedLines() || droppedLines.HasPending())
    {
        ReportDroppedLines(false);
    }
}

void FrameAssembler::ClearFrame()
{
    // Without counted answers the snapshot's draws are cleared. With every frame answered the
    // receiving lists are cleared, and with answers outstanding they are kept, so a partial answer
    // is not lost.
    if (!CountsAnswers())
    {
        ClearDraws(snapshot);
    }
    else if (answersComplete == framesSent)
    {
        ClearDraws(receiving);
    }
    colliders.clear();
    endFrameReceived = false;
    recordLimitReported = false;
    frameGameError = false;
}

void FrameAssembler::ClearDraws(FrameSnapshot& frame)
{
    frame.rects.clear();
    frame.sprites.clear();
    frame.debugRects.clear();
    frame.draws.clear();
}

void FrameAssembler::SetProjectDirectory(const std::filesystem::path& directory)
{
    texturePaths.SetBase(directory);
    soundPaths.SetBase(directory);
    fontPaths.SetBase(directory);
}

void FrameAssembler::HandleLine(std::string_view line)
{
    try
    {
        ScriptRecord record = DecodeScriptLine(line, agreedExtensions);
        // std::visit calls the Apply overload that matches the record's alternative.
        std::visit([this](auto& alternative) { Apply(alternative); }, record);
    }
    catch (const std::exception&)
    {
        // Out of memory for a record or a message: the line is dropped and
        // the engine goes on.
    }
}

void FrameAssembler::Apply(const ExtensionsRecord& record)
{
    // Taken once, before READY, and only when it names an extension this
    // engine speaks; otherwise it is an ordinary line, as for an engine that
    // knows no extensions.
    const ExtensionSet offered = ParseExtensionList(record.list).Within(supportedExtensions);
    // Within keeps only the offered extensions this engine supports; a rejected announcement is
    // shown as host text.
    if (readyReceived || extensionsAnnounced || offered.Empty())
    {
        Apply(OtherRecord{record.line});
        return;
    }
    extensionsAnnounced = true;
    // The offer is only stored here; it does not change agreedExtensions.
    offeredExtensions = offered;
}

void FrameAssembler::Apply(const LogRecord& record)
{
    const std::string message(record.message);
    switch (record.level)
    {
    case LogRecord::Level::Info: LogInfo(message); break;
    case LogRecord::Level::Warn: LogWarn(message); break;
    case LogRecord::Level::Error: LogError(message); break;
    }
}

void FrameAssembler::Apply(const ErrorRecord& record)
{
    LogError(std::string(record.message));
}

void FrameAssembler::Apply(const RectRecord& record)
{
    if (agreedExtensions.Has(ProtocolExtension::Draw))
    {
        // In order among the other draws: a FILL on layer 0, opaque.
        const RectCommand& rect = record.rect;
        DrawCommand draw;
        draw.x = rect.x;
        draw.y = rect.y;
        draw.width = rect.width;
        draw.height = rect.height;
        // As a FILL, the rectangle counts against the draws limit, not the rects limit.
        draw.color = PackPixel(rect.color);
        Apply(FillRecord{draw});
        return;
    }
    if (HasRoomFor(Receiving().rects.size()))
    {
        Receiving().rects.push_back(record.rect);
    }
}

void FrameAssembler::Apply(const FillRecord& record)
{
    if (HasRoomFor(Receiving().draws.size()))
    {
        Receiving().draws.push_back(record.draw);
    }
}

void FrameAssembler::Apply(const ImageRecord& record)
{
    if (!HasRoomFor(Receiving().draws.size()))
    {
        return;
    }
    // The limit is checked before the path is resolved, and a texture that does not resolve drops
    // the draw without a message.
    const SharedPath* texturePath = texturePaths.Resolve(record.texture);
    if (texturePath == nullptr)
    {
        return;
    }
    Receiving().draws.push_back(record.draw);
    Receiving().draws.back().texturePath = *texturePath;
}

void FrameAssembler::Apply(const AudioRecord& record)
{
    // Audio commands follow the same limit, but ClearFrame does not empty this list.
    if (!HasRoomFor(audioCommands.size()))
    {
        return;
    }
    AudioCommand command = record.command;
    // Commands without a path skip resolution, while a path that does not resolve drops the
    // command.
    if (!record.path.empty())
    {
        const SharedPath* soundPath = soundPaths.Resolve(record.path);
        if (soundPath == nullptr)
        {
            return;
        }
        command.path = soundPath->Path();
    }
    audioCommands.push_back(std::move(command));
}

void FrameAssembler::Apply(const TextRecord& record)
{
    if (!HasRoomFor(Receiving().draws.size()))
    {
        return;
    }
    const SharedPath* fontPath = nullptr;
    // An empty font name is not resolved and leaves fontPath unset; a named font that does not
    // resolve drops the text.
    if (!record.font.empty() && (fontPath = fontPaths.Resolve(record.font)) == nullptr)
    {
        return;
    }
    Receiving().draws.push_back(record.draw);
    DrawCommand& draw = Receiving().draws.back();
    if (fontPath != nullptr)
    {
        draw.fontPath = fontPath->Path();
    }
    // The text is unescaped directly into the stored draw's string.
    UnescapeDrawnText(record.text, draw.text);
}

void FrameAssembler::Apply(const ReloadFailedRecord& record)
{
    reloadAnswer = {ReloadAnswer::Kind::Failed, std::string(record.message)};
}

void FrameAssembler::Apply(const GameErrorRecord& record)
{
    // Only the latest game error is kept; frameGameError marks that one came during this frame.
    gameError = GameError{record.count, std::string(record.place), std::string(record.message)};
    frameGameError = true;
}

void FrameAssembler::Apply(const SpriteRecord& record)
{
    const RectCommand& box = record.box;
    if (agreedExtensions.Has(ProtocolExtension::Draw))
    {
        // In order among the other draws: an IMAGE on layer 0, as it is.
        ImageRecord image{DrawCommand{}, record.texture};
        DrawCommand& draw = image.draw;
        draw.kind = DrawKind::Image;
        draw.x = box.x;
        draw.y = box.y;
        draw.width = box.width;
        draw.height = box.height;
        // The box colour becomes the fallback, and going through Apply(ImageRecord) applies the
        // same limit and texture resolution as an IMAGE.
        draw.fallback = box.color;
        draw.flipX = record.flipX;
        draw.flipY = record.flipY;
        Apply(image);
        return;
    }
    // The limit comes before the file system is asked.
    if (!HasRoomFor(Receiving().sprites.size()))
    {
        return;
    }
    const SharedPath* texturePath = texturePaths.Resolve(record.texture);
    if (texturePath == nullptr)
    {
        return;
    }
    Receiving().sprites.push_back(SpriteCommand{box.x, box.y, box.width, box.height, box.color, *texturePath,
                                                record.flipX, record.flipY});
}

void FrameAssembler::Apply(const CameraRecord& record)
{
    // Only the first storedFields members of kFields are copied; the rest keep their values.
    for (std::size_t i = 0; i < record.storedFields; ++i)
    {
        float Camera::*const field = CameraRecord::kFields[i];
        Receiving().camera.*field = record.camera.*field;
    }
}

void FrameAssembler::Apply(const ColliderRecord& record)
{
    if (HasRoomFor(colliders.size()))
    {
        colliders.push_back(record.collider);
    }
}

void FrameAssembler::Apply(const DebugRectRecord& record)
{
    if (HasRoomFor(Receiving().debugRects.size()))
    {
        Receiving().debugRects.push_back(record.rect);
    }
}

void FrameAssembler::Apply(const OtherRecord& record)
{
    ShowHostText(record.line);
}

bool FrameAssembler::HasRoomFor(std::size_t count)
{
    // A list already holding kMaxRecordsPerList items refuses the record, and the warning is
    // logged once until ClearFrame resets the flag.
    if (count < kMaxRecordsPerList)
    {
        return true;
    }
    if (!recordLimitReported)
    {
        LogWarn("Script host sent more than " + std::to_string(kMaxRecordsPerList) +
                " records of one kind in one frame; the rest were dropped.");
        recordLimitReported = true;
    }
    return false;
}

} // namespace Marrowvane

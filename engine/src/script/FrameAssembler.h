#pragma once

// The frame assembler: what the script host's output does to the frame. Its
// bytes are cut into lines, each line decoded (script/ScriptProtocol.h) and
// put into the frame snapshot, the audio commands, the colliders, the log
// and the handshake flags. It knows no process and no pipe: the script
// bridge (ScriptBridge.h) feeds it what it read and asks it what came.

#include "render/FrameSnapshot.h"
#include "script/GameError.h"
#include "script/LineAssembler.h"
#include "script/ProtocolExtensions.h"
#include "script/ReloadAnswer.h"
#include "script/ScriptRecord.h"
#include "script/TexturePathCache.h"
#include "script/ThrottledCount.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Marrowvane
{

class FrameAssembler
{
public:
    using Clock = std::chrono::steady_clock;

    // Records of one kind that one frame may hold; further ones are dropped.
    static constexpr std::size_t kMaxRecordsPerList = 262144;

    FrameAssembler();

    // The base of sprite, sound and font paths.
    void SetProjectDirectory(const std::filesystem::path& directory);
    // The extensions offered to the script host; the engine's own by
    // default. Set before READY.
    void SetSupportedExtensions(ExtensionSet extensions) { supportedExtensions = extensions; }

    // Bytes of the script host's output: cut into lines, each handled.
    void ReceiveOutput(std::string_view bytes);
    // The output has ended: text left without its LF is shown, never taken
    // for a protocol line.
    void FinishOutput();
    // One line from the script host, without its line end: decoded
    // (DecodeScriptLine) and applied to the frame and the flags.
    void HandleLine(std::string_view line);
    // Reports the over-long lines dropped since the last report: the first
    // at once, later ones counted, at most every 5 s or when now is true.
    void ReportDroppedLines(bool now);

    // Empties the rects, sprites, debug rects and colliders, and clears
    // IsEndFrameReceived; the camera stays. With "draw" agreed the snapshot
    // keeps the last complete answer's draws, and the answer being received
    // is emptied only when no earlier answer is still outstanding.
    void ClearFrame();
    // A FRAME went out: its answer is awaited. With "draw" agreed answers
    // are counted from here on, told apart by their END_FRAME (the host
    // answers the FRAMEs in order): the snapshot holds the draws of the last
    // complete answer, and a late answer's draws are dropped once a newer
    // answer is complete.
    void FrameSent();
    // The wait for the current FRAME's answer is over: with the answers
    // counted and this frame's answer complete, lines that came after its
    // END_FRAME in the same read belong to this frame, as without "draw".
    void FrameWaitEnded();
    // With the answers counted: the answer before the current frame's was
    // completed at or after since, and the current one is not complete.
    bool AnsweredOnlyTheLastFrameSince(Clock::time_point since) const;
    // The host left out an END_FRAME: its answers are counted from the
    // current frame on, as its own.
    void SkipMissingEndFrame() { answersComplete = framesSent; }

    const FrameSnapshot& GetSnapshot() const { return snapshot; }
    // The commands of the "audio" extension received since the last call, in
    // order (those of the answer to START included).
    std::vector<AudioCommand> TakeAudioCommands() { return std::exchange(audioCommands, {}); }
    const std::vector<ColliderInfo>& GetColliders() const { return colliders; }
    // The protocol extensions agreed with the script host; empty for a host
    // of version 1.
    ExtensionSet GetAgreedExtensions() const { return agreedExtensions; }
    // The font texts of TEXT_DRAW lines that named the font file path.
    std::vector<std::string> FontTextsResolvedTo(const std::filesystem::path& path) const
    {
        return fontPaths.TextsResolvedTo(path);
    }
    bool IsReadyReceived() const { return readyReceived; }
    bool IsStartedReceived() const { return startedReceived; }
    // The current frame's answer is complete.
    bool IsEndFrameReceived() const { return endFrameReceived; }
    // The number of the last FRAME sent.
    std::int64_t FramesSent() const { return framesSent; }
    // The game asked to end the run (QUIT).
    bool IsQuitRequested() const { return quitRequested; }
    // The answer to the last RELOAD since the last call (Kind::None while
    // there is none).
    ReloadAnswer TakeReloadAnswer() { return std::exchange(reloadAnswer, {}); }
    // The latest GAME_ERROR of the game ("errors" extension), and whether one
    // came in the last frame's answer.
    const std::optional<GameError>& GetGameError() const { return gameError; }
    bool HasFrameGameError() const { return frameGameError; }

    // Text from the script host that is no protocol line, on the console.
    static void ShowHostText(std::string_view text);

private:
    friend struct BridgeTestAccess;

    // Whether a list holding count records of this frame takes one more;
    // when not, the limit is reported once a frame.
    bool HasRoomFor(std::size_t count);
    // Answers are told apart by their END_FRAME: "draw" agreed, from the
    // first FRAME on (what comes before it is emptied by the first frame).
    bool CountsAnswers() const { return framesSent > 0 && agreedExtensions.Has(ProtocolExtension::Draw); }
    // Where the draws and the camera of the lines being received go: the
    // snapshot itself, or with CountsAnswers the answer being received.
    FrameSnapshot& Receiving() { return CountsAnswers() ? receiving : snapshot; }
    static void ClearDraws(FrameSnapshot& frame);
    // Moves the draws and the camera received into the snapshot, after
    // what it holds.
    void TakeReceived();

    // What each record from DecodeScriptLine does.
    void Apply(const DroppedRecord&) {}
    // READY settles the extensions: those offered before it are agreed.
    void Apply(const ReadyRecord&)
    {
        agreedExtensions = readyReceived ? agreedExtensions : offeredExtensions;
        readyReceived = true;
    }
    void Apply(const StartedRecord&) { startedReceived = true; }
    void Apply(const EndFrameRecord&);
    void Apply(const LogRecord& record);
    void Apply(const ErrorRecord& record);
    void Apply(const RectRecord& record);
    void Apply(const SpriteRecord& record);
    void Apply(const CameraRecord& record);
    void Apply(const ColliderRecord& record);
    void Apply(const DebugRectRecord& record);
    void Apply(const OtherRecord& record);
    void Apply(const ExtensionsRecord& record);
    void Apply(const QuitRecord&) { quitRequested = true; }
    void Apply(const FillRecord& record);
    void Apply(const ImageRecord& record);
    void Apply(const AudioRecord& record);
    void Apply(const TextRecord& record);
    void Apply(const ReloadedRecord&) { reloadAnswer = {ReloadAnswer::Kind::Reloaded, {}}; }
    void Apply(const ReloadFailedRecord& record);
    void Apply(const GameErrorRecord& record);

    // Output that does not end in LF yet.
    LineAssembler lineBuffer;
    ThrottledCount droppedLines;
    FrameSnapshot snapshot;
    // With CountsAnswers: the answer being received, until its END_FRAME
    // makes it the snapshot; and the number of answers complete so far.
    FrameSnapshot receiving;
    std::int64_t answersComplete = 0;
    // FRAME lines sent so far; the number of the current frame.
    std::int64_t framesSent = 0;
    // When the last END_FRAME arrived.
    Clock::time_point lastEndFrameAt{};
    std::vector<ColliderInfo> colliders;
    // Protocol version 2: what the engine speaks, what the host offered of
    // it, and what was agreed (answered before START).
    ExtensionSet supportedExtensions = kEngineExtensions;
    ExtensionSet offeredExtensions;
    ExtensionSet agreedExtensions;
    bool extensionsAnnounced = false;
    bool readyReceived = false;
    bool startedReceived = false;
    bool endFrameReceived = false;
    bool quitRequested = false;
    bool recordLimitReported = false;
    ReloadAnswer reloadAnswer;
    std::optional<GameError> gameError;
    bool frameGameError = false;
    TexturePathCache texturePaths;
    std::vector<AudioCommand> audioCommands;
    // Sound paths resolve like texture paths, in a cache of their own; so
    // do font paths, which FONT_CHANGED names again.
    TexturePathCache soundPaths;
    TexturePathCache fontPaths;
};

} // namespace Marrowvane

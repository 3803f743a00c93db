#pragma once

// The script bridge: the script host child process, its pipes, the waits and
// time-outs, and what the script host's lines do to the frame (the protocol
// itself is script/ScriptProtocol.h).

#include "platform/ChildProcess.h"
#include "render/FrameSnapshot.h"
#include "script/GameError.h"
#include "script/LineAssembler.h"
#include "script/ProtocolExtensions.h"
#include "script/ReloadAnswer.h"
#include "script/ScriptHostConfig.h"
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

// How long the engine waits for the script host. The defaults are the
// engine's; tests shorten them where the length itself is not the point.
struct ScriptBridgeTimeouts
{
    static constexpr std::chrono::milliseconds kReady{5000};
    static constexpr std::chrono::milliseconds kStarted{5000};
    static constexpr std::chrono::milliseconds kFrame{500};
    static constexpr std::chrono::milliseconds kShutdownGrace{300};
    // A frame that follows a RELOAD: loading the new code comes first.
    static constexpr std::chrono::milliseconds kReload{5000};
    // With waitForEveryAnswer: how long any answer is waited for at most.
    static constexpr std::chrono::milliseconds kAnswerLimit{30000};

    std::chrono::milliseconds ready = kReady;
    std::chrono::milliseconds started = kStarted;
    std::chrono::milliseconds frame = kFrame;
    std::chrono::milliseconds shutdownGrace = kShutdownGrace;
    std::chrono::milliseconds reload = kReload;
    std::chrono::milliseconds answerLimit = kAnswerLimit;
    // A run with no real-time duty (a replay, a headless run with a fixed
    // time step), whose pictures must not depend on the machine's load:
    // READY, STARTED and every frame's answer are waited for up to
    // answerLimit (the ready and started waits keep their own length when it
    // is longer). A frame not answered by then is not a missed frame but the
    // end of the run (IsAnswerLimitHit).
    bool waitForEveryAnswer = false;
};

class ScriptBridge
{
public:
    // Lines the engine could not hand to the child yet wait in memory up to
    // this size; further lines are dropped.
    static constexpr std::size_t kMaxPendingInput = 1048576;
    // Records of one kind that one frame may hold; further ones are dropped.
    static constexpr std::size_t kMaxRecordsPerList = 262144;
    // The most one read takes from the output pipe.
    static constexpr std::size_t kReadChunk = 65536;
    // No line the engine sends is longer (without its LF).
    static constexpr std::size_t kMaxSentLine = 65536;

    explicit ScriptBridge(ScriptBridgeTimeouts timeouts = {});
    ~ScriptBridge();
    ScriptBridge(const ScriptBridge&) = delete;
    ScriptBridge& operator=(const ScriptBridge&) = delete;

    // Starts the script host (the project's own command, or dotnet with the
    // .NET script host; ScriptHostCommand.h) and waits for READY. On failure
    // writes one error line, leaves nothing open and returns false. Once per
    // bridge. A close request (CloseSignals) during the wait ends it at once
    // and fails the start.
    bool Start(const ScriptHostConfig& config);
    // START, then wait for STARTED; whether it came is not checked. A close
    // request during the wait (see Start) stops the child.
    void SendStart();
    // Empties the frame's lists, sends the frame's input events of the
    // agreed extensions (FrameInputEvents, cleared in any case) and the
    // FRAME line of dt and the input state, and handles the answer until
    // END_FRAME or the frame time-out.
    // A frame that was not answered in time is reported: the first one by
    // its number, later ones counted and reported at most every 5 s, each
    // with the time it was waited for.
    // With "draw" agreed, answers are told apart by their END_FRAME (the
    // host answers the FRAMEs in order): the wait is for this frame's own
    // END_FRAME, and the snapshot holds the draws of the last complete
    // answer, so a frame not answered in time shows the last complete
    // frame's draws, and the draws of a late answer are dropped once a
    // newer answer is complete. Its other lines count as they arrive. A host
    // that answered in a frame's wait and then stayed silent for half of it
    // is taken to have left out an END_FRAME: the count starts afresh.
    void ExchangeFrame(float dt);
    // Asks the script host to load the game's code again (RELOAD, extension
    // "reload"), before the next FRAME, whose answer is then waited for up to
    // the reload time-out. False, sending nothing, when "reload" was not
    // agreed or the host cannot answer.
    bool RequestReload();
    // Font files of the game's text that the renderer loaded again (their
    // new faces draw from the next frame on): with "fonts" agreed, each font
    // field of the host's TEXT_DRAW lines that named one of them goes back
    // as FONT_CHANGED, before the next FRAME, so that the host measures with
    // the new file from the same frame on. Nothing without "fonts".
    void SendFontsChanged(const std::vector<std::filesystem::path>& changed);
    // The answer to the last RELOAD since the last call (Kind::None while
    // there is none).
    ReloadAnswer TakeReloadAnswer() { return std::exchange(reloadAnswer, {}); }
    // The latest GAME_ERROR of the game ("errors" extension), and whether one
    // came in the last frame's answer.
    const std::optional<GameError>& GetGameError() const { return gameError; }
    bool HasFrameGameError() const { return frameGameError; }
    // SHUTDOWN, the grace time, then the child is killed if it still runs;
    // closes everything. A second call does nothing.
    void Shutdown();

    // Queues line and LF for the child and writes what the pipe takes now;
    // never blocks. Nothing happens without a child.
    void SendLine(std::string_view line);
    // Writes what waits for the child and handles what it wrote. After the
    // first read it stops at deadline (the default: at once), so a child
    // that writes without pause cannot hold it.
    void PollOutput(std::chrono::steady_clock::time_point deadline = {});
    // Polls until word ("READY", "STARTED", "END_FRAME") has arrived, the
    // child has ended or closed its output, or timeout has passed, sleeping
    // on the pipe in the meantime; then polls once more. With stopOnClose a
    // pending close request ends the wait at once and true is returned.
    // Reports nothing else: see the flags.
    bool WaitFor(std::string_view word, std::chrono::milliseconds timeout, bool stopOnClose = false);
    // LogError(message), Shutdown(), false.
    bool Fail(const std::string& message);

    // One line from the script host, without its line end: decoded
    // (DecodeScriptLine) and applied to the frame and the flags.
    void HandleLine(std::string_view line);
    // Bytes as read from the child: cut into lines, each handled.
    void ReceiveOutput(std::string_view bytes);
    // Empties the rects, sprites, debug rects and colliders, and clears
    // endFrameReceived; the camera stays. With "draw" agreed the snapshot
    // keeps the last complete answer's draws, and the answer being received
    // is emptied only when no earlier answer is still outstanding.
    void ClearFrame();
    // The base of sprite texture paths; Start sets it from its config.
    void SetProjectDirectory(const std::filesystem::path& directory);

    const FrameSnapshot& GetSnapshot() const { return snapshot; }
    // The commands of the "audio" extension received since the last call, in
    // order (those of the answer to START included).
    std::vector<AudioCommand> TakeAudioCommands() { return std::exchange(audioCommands, {}); }
    const std::vector<ColliderInfo>& GetColliders() const { return colliders; }
    bool IsReadyReceived() const { return readyReceived; }
    // The protocol extensions agreed with the script host; empty for a host
    // of version 1.
    ExtensionSet GetAgreedExtensions() const { return agreedExtensions; }
    // The game asked to end the run (QUIT).
    bool IsQuitRequested() const { return quitRequested; }
    // With waitForEveryAnswer: a frame was not answered within answerLimit
    // (and was reported with one error line); the run must end.
    bool IsAnswerLimitHit() const { return answerLimitHit; }
    // The extensions this bridge offers to agree to; the engine's own by
    // default. Set before Start.
    void SetSupportedExtensions(ExtensionSet extensions) { supportedExtensions = extensions; }
    bool IsStartedReceived() const { return startedReceived; }
    bool IsEndFrameReceived() const { return endFrameReceived; }
    // The child ended on its own (and was reported).
    bool HasChildEnded() const { return childEnded; }
    // The child closed its output but runs on (and was reported once).
    bool IsOutputClosed() const { return outputClosed; }
    // Why the child can no longer answer, as a sentence ("It exited with code
    // 1."); empty while it can, or when it was never started.
    const std::string& GetEndReason() const { return endReason; }
    // The number of the last FRAME sent.
    std::int64_t FramesSent() const { return framesSent; }
    // A child runs that may still answer: started, not ended, output open.
    bool CanAnswer() const;
    // A close request ended a start-up wait; the child was stopped.
    bool IsStartInterrupted() const { return startInterrupted; }
    bool IsChildRunning() const { return child.IsRunning(); }
    long ChildId() const { return child.Id(); }
    std::size_t PendingInputSize() const { return pendingInput.size(); }
    const TexturePathCache& GetTexturePathCache() const { return texturePaths; }
    const LineAssembler& GetLineAssembler() const { return lineBuffer; }

private:
    using Clock = std::chrono::steady_clock;

    void PollUntil(Clock::time_point deadline, std::string_view word);
    // The length of a start-up wait, with waitForEveryAnswer too.
    std::chrono::milliseconds StartWait(std::chrono::milliseconds wait) const;
    void ReadOutput(Clock::time_point deadline, std::string_view word, int minimumReads);
    void FlushInput();
    void ReportChildExit(const ChildExit& exit);
    void NoteOutputEnded();
    // Reports the frames missed since the last report, when the interval
    // has passed or now is true.
    void ReportMissedFrames(bool now);
    // Reports the over-long lines dropped since the last report: the first
    // at once, later ones counted, at most every 5 s or when now is true.
    void ReportDroppedLines(bool now);
    bool WordReceived(std::string_view word) const;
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

    // The child process with both pipe ends.
    ChildProcess child;
    std::filesystem::path projectDirectory;
    // Output read from the child that does not end in LF yet.
    LineAssembler lineBuffer;
    ThrottledCount droppedLines;
    FrameSnapshot snapshot;
    // With CountsAnswers: the answer being received, until its END_FRAME
    // makes it the snapshot; and the number of answers complete so far.
    FrameSnapshot receiving;
    std::int64_t answersComplete = 0;
    // When the last END_FRAME and the last output arrived.
    Clock::time_point lastEndFrameAt{};
    Clock::time_point lastOutputAt{};
    bool answerLimitHit = false;
    std::vector<ColliderInfo> colliders;
    bool readyReceived = false;
    // Protocol version 2: what this bridge speaks, what the host offered of
    // it, and what was agreed (answered before START).
    ExtensionSet supportedExtensions = kEngineExtensions;
    ExtensionSet offeredExtensions;
    ExtensionSet agreedExtensions;
    bool extensionsAnnounced = false;
    bool quitRequested = false;
    bool reloadRequested = false;
    ReloadAnswer reloadAnswer;
    std::optional<GameError> gameError;
    bool frameGameError = false;
    bool startedReceived = false;
    bool endFrameReceived = false;

    ScriptBridgeTimeouts timeouts;
    // Bytes for the child that its pipe did not take yet.
    std::string pendingInput;
    bool inputDropReported = false;
    bool inputLost = false;
    bool childEnded = false;
    bool shuttingDown = false;
    bool recordLimitReported = false;
    bool startInterrupted = false;
    bool outputClosed = false;
    std::string endReason;
    Clock::time_point outputEndSeen{};
    // FRAME lines sent so far; the number of the current frame.
    std::int64_t framesSent = 0;
    std::int64_t missedFrames = 0; // not answered in time, not reported yet
    std::int64_t lastMissedFrame = 0;
    std::chrono::milliseconds missedWait{}; // how long those frames were waited for
    bool missedReported = false;
    Clock::time_point lastMissedReport{};
    Clock::time_point lastExitCheck{};
    std::vector<char> readBuffer;
    // The lines of one frame, kept so that a frame allocates nothing.
    std::string frameLines;
    TexturePathCache texturePaths;
    std::vector<AudioCommand> audioCommands;
    // Sound paths resolve like texture paths, in a cache of their own; so
    // do font paths, which FONT_CHANGED names again.
    TexturePathCache soundPaths;
    TexturePathCache fontPaths;
};

} // namespace Marrowvane

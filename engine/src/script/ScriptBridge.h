#pragma once

// The script bridge: the connection to the script host. It starts the child
// process, writes to its input and reads its output, waits for its answers
// with their time-outs, and notices and reports its end. What the host's
// lines do to the frame is the frame assembler's (FrameAssembler.h), which
// the bridge feeds what it read; the protocol itself is ScriptProtocol.h.

#include "platform/ChildProcess.h"
#include "script/FrameAssembler.h"
#include "script/ScriptHostConfig.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
    // With "draw" agreed, answers are told apart by their END_FRAME (see
    // FrameAssembler::FrameSent): the wait is for this frame's own
    // END_FRAME, so a frame not answered in time shows the last complete
    // frame's draws. Its other lines count as they arrive. A host that
    // answered in a frame's wait and then stayed silent for half of it is
    // taken to have left out an END_FRAME: the count starts afresh.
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
    // SHUTDOWN, the grace time, then the child is killed if it still runs;
    // closes everything. A second call does nothing.
    void Shutdown();

    // What the script host's lines made of the frame so far: the snapshot,
    // the audio commands, the colliders, the handshake and the flags.
    const FrameAssembler& Frame() const { return frame; }
    FrameAssembler& Frame() { return frame; }

    // A child runs that may still answer: started, not ended, output open.
    bool CanAnswer() const;
    // The child ended on its own (and was reported).
    bool HasChildEnded() const { return childEnded; }
    // Why the child can no longer answer, as a sentence ("It exited with code
    // 1."); empty while it can, or when it was never started.
    const std::string& GetEndReason() const { return endReason; }
    // A close request ended a start-up wait; the child was stopped.
    bool IsStartInterrupted() const { return startInterrupted; }
    // With waitForEveryAnswer: a frame was not answered within answerLimit
    // (and was reported with one error line); the run must end.
    bool IsAnswerLimitHit() const { return answerLimitHit; }
    // The child's process id, for tools that place or watch it.
    long ChildId() const { return child.Id(); }

private:
    using Clock = std::chrono::steady_clock;

    friend struct BridgeTestAccess;

    // Queues line and LF for the child and writes what the pipe takes now;
    // never blocks. Nothing happens without a child.
    void SendLine(std::string_view line);
    // Polls until word ("READY", "STARTED", "END_FRAME") has arrived, the
    // child has ended or closed its output, or timeout has passed, sleeping
    // on the pipe in the meantime; then polls once more. With stopOnClose a
    // pending close request ends the wait at once and true is returned.
    // Reports nothing else: see the flags.
    bool WaitFor(std::string_view word, std::chrono::milliseconds timeout, bool stopOnClose = false);
    // LogError(message), Shutdown(), false.
    bool Fail(const std::string& message);
    // Writes what waits for the child and handles what it wrote. After the
    // first read it stops at deadline, so a child that writes without pause
    // cannot hold it.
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
    bool WordReceived(std::string_view word) const;

    // The child process with both pipe ends.
    ChildProcess child;
    FrameAssembler frame;
    ScriptBridgeTimeouts timeouts;
    // When the last output arrived.
    Clock::time_point lastOutputAt{};
    bool answerLimitHit = false;
    bool reloadRequested = false;
    // Bytes for the child that its pipe did not take yet.
    std::string pendingInput;
    bool inputDropReported = false;
    bool inputLost = false;
    bool childEnded = false;
    bool shuttingDown = false;
    bool startInterrupted = false;
    bool outputClosed = false;
    std::string endReason;
    Clock::time_point outputEndSeen{};
    std::int64_t missedFrames = 0; // not answered in time, not reported yet
    std::int64_t lastMissedFrame = 0;
    std::chrono::milliseconds missedWait{}; // how long those frames were waited for
    bool missedReported = false;
    Clock::time_point lastMissedReport{};
    Clock::time_point lastExitCheck{};
    std::vector<char> readBuffer;
    // The lines of one frame, kept so that a frame allocates nothing.
    std::string frameLines;
};

} // namespace Marrowvane

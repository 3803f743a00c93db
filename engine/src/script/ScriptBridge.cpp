#include "script/ScriptBridge.h"

#include "core/Log.h"
#include "platform/CloseSignals.h"
#include "platform/InputEvents.h"
#include "script/DotnetLocator.h"
#include "script/ScriptHostCommand.h"
#include "script/ScriptProtocol.h"

#include <algorithm>

namespace Marrowvane
{

namespace
{

// The longest sleep between two looks at the clock inside a wait.
constexpr std::chrono::milliseconds kPollStep{1};

// How often a child whose output is still open is asked whether it ended.
constexpr std::chrono::milliseconds kExitCheckInterval{50};

// A child whose output has ended while it still runs gets this long to exit
// before it is taken to have closed its output for good.
constexpr std::chrono::milliseconds kOutputEndGrace{200};

// Frames the script host did not answer in time are reported one by one at
// most this often; the ones in between are counted.
constexpr std::chrono::seconds kMissedFrameReportInterval{5};

// The second line when dotnet cannot be started.
const char* const kDotnetAdvice = "The script host needs the .NET 8 runtime (8.0 or later); if dotnet is "
                                  "installed outside PATH, set DOTNET_ROOT to the folder that holds it.";

const char* const kInterruptedStart =
    "Start-up was interrupted by a close request; the script host was stopped.";

// A pipe holds at most 1 MiB on Linux; after the child has ended, this many
// reads take all it left, even past the wait's deadline.
constexpr int kReadsAfterExit = 16;

} // namespace

ScriptBridge::ScriptBridge(ScriptBridgeTimeouts timeouts) : timeouts(timeouts), readBuffer(kReadChunk) {}

ScriptBridge::~ScriptBridge()
{
    Shutdown();
}

bool ScriptBridge::Start(const ScriptHostConfig& config)
{
    frame.SetProjectDirectory(config.projectDirectory);

    // The project's own script host, or dotnet with the .NET one.
    ScriptHostLaunch launch = ProjectCommandLaunch(config);
    if (config.command.empty())
    {
        launch.program = DotnetLocator();
        launch.arguments = ScriptHostArguments(launch.program, config);
    }

    switch (child.Start(launch.program, launch.arguments, config.projectDirectory))
    {
    case ChildStartError::None: break;
    case ChildStartError::InputPipe: return Fail("Could not create stdin pipe.");
    case ChildStartError::InputPipeSetup: return Fail("Could not configure stdin pipe.");
    case ChildStartError::OutputPipe: return Fail("Could not create stdout pipe.");
    case ChildStartError::OutputPipeSetup: return Fail("Could not configure stdout pipe.");
    case ChildStartError::Spawn:
        if (!config.command.empty())
        {
            return Fail(ProjectCommandStartError(config, launch));
        }
        LogError("Could not start .NET script host. Make sure dotnet is available on PATH.");
        return Fail(kDotnetAdvice);
    }

    startInterrupted = WaitFor(ProtocolTag::kReady, StartWait(timeouts.ready), true);
    if (startInterrupted)
    {
        return Fail(kInterruptedStart);
    }
    if (frame.IsReadyReceived())
    {
        // What READY settled is answered before START.
        const ExtensionSet agreed = frame.GetAgreedExtensions();
        if (!agreed.Empty())
        {
            SendLine(std::string(ProtocolTag::kExtensions) + FormatExtensionList(agreed));
        }
        LogInfo(config.command.empty() ? "C# script host started." : "Script host started.");
        return true;
    }
    return Fail("Script host did not become ready.");
}

void ScriptBridge::SendStart()
{
    SendLine(ProtocolTag::kStart);
    startInterrupted = WaitFor(ProtocolTag::kStarted, StartWait(timeouts.started), true);
    if (startInterrupted)
    {
        Fail(kInterruptedStart);
    }
}

void ScriptBridge::ExchangeFrame(float dt)
{
    frame.ClearFrame();
    // The extensions' lines and FRAME go out in one write; the events are
    // the frame's own, sent or not.
    InputEvents& input = FrameInputEvents();
    frameLines.clear();
    AppendInputLines(frameLines, input, frame.GetAgreedExtensions());
    AppendFrameLine(dt, frameLines);
    input.ClearEvents();
    SendLine(frameLines);
    frame.FrameSent();
    const std::int64_t framesSent = frame.FramesSent();
    const Clock::time_point waitStart = Clock::now();
    const std::chrono::milliseconds wait = timeouts.waitForEveryAnswer ? timeouts.answerLimit
                                           : reloadRequested           ? timeouts.reload
                                                                       : timeouts.frame;
    // A run that waits long for every answer still ends at once on Ctrl+C:
    // the main loop takes the close request after this frame.
    const bool interrupted = WaitFor(ProtocolTag::kEndFrame, wait, timeouts.waitForEveryAnswer);
    reloadRequested = false;
    frame.FrameWaitEnded();
    if (!timeouts.waitForEveryAnswer && frame.AnsweredOnlyTheLastFrameSince(waitStart) &&
        Clock::now() - lastOutputAt >= wait / 2)
    {
        // An answer came in this wait, and then the host fell silent for
        // half of it: it is waiting for the next FRAME, having left out an
        // END_FRAME. Its answers are counted from here on, as its own.
        frame.SkipMissingEndFrame();
    }
    if (!frame.IsEndFrameReceived() && CanAnswer())
    {
        if (timeouts.waitForEveryAnswer)
        {
            if (interrupted)
            {
                return;
            }
            answerLimitHit = true;
            LogError("Script host did not answer frame " + std::to_string(framesSent) + " within " +
                     std::to_string(wait.count()) +
                     " ms; the run ends, since its pictures could no longer be exact.");
            return;
        }
        if (missedFrames > 0 && wait != missedWait)
        {
            ReportMissedFrames(true); // the frames counted so far were waited for another time
        }
        ++missedFrames;
        lastMissedFrame = framesSent;
        missedWait = wait;
    }
    ReportMissedFrames(false);
}

std::chrono::milliseconds ScriptBridge::StartWait(std::chrono::milliseconds wait) const
{
    return timeouts.waitForEveryAnswer ? std::max(wait, timeouts.answerLimit) : wait;
}

bool ScriptBridge::RequestReload()
{
    if (!frame.GetAgreedExtensions().Has(ProtocolExtension::Reload) || !CanAnswer())
    {
        return false;
    }
    SendLine(ProtocolTag::kReload);
    reloadRequested = true;
    return true;
}

void ScriptBridge::SendFontsChanged(const std::vector<std::filesystem::path>& changed)
{
    if (!frame.GetAgreedExtensions().Has(ProtocolExtension::Fonts) || !CanAnswer())
    {
        return;
    }
    for (const std::filesystem::path& path : changed)
    {
        for (const std::string& font : frame.FontTextsResolvedTo(path))
        {
            if (font.size() + ProtocolTag::kFontChanged.size() <= kMaxSentLine)
            {
                SendLine(std::string(ProtocolTag::kFontChanged) + font);
            }
        }
    }
}

bool ScriptBridge::CanAnswer() const
{
    return child.IsRunning() && !childEnded && !outputClosed;
}

void ScriptBridge::ReportMissedFrames(bool now)
{
    if (missedFrames == 0)
    {
        return;
    }
    const Clock::time_point time = Clock::now();
    if (!now && missedReported && time - lastMissedReport < kMissedFrameReportInterval)
    {
        return;
    }
    const std::string wait = std::to_string(missedWait.count()) + " ms";
    if (missedFrames == 1)
    {
        LogWarn("Script host did not answer frame " + std::to_string(lastMissedFrame) + " within " + wait +
                ".");
    }
    else
    {
        LogWarn("Script host did not answer " + std::to_string(missedFrames) + " more frames within " + wait +
                " (the last was frame " + std::to_string(lastMissedFrame) + ").");
    }
    missedFrames = 0;
    missedReported = true;
    lastMissedReport = time;
}

void ScriptBridge::Shutdown()
{
    ReportMissedFrames(true);
    if (child.IsRunning())
    {
        shuttingDown = true;
        SendLine(ProtocolTag::kShutdown);
        // While the child winds down its output is still read, so that it
        // never blocks on a full pipe and its last lines are not lost.
        const Clock::time_point graceEnd = Clock::now() + timeouts.shutdownGrace;
        for (;;)
        {
            PollUntil(graceEnd, {});
            const Clock::duration left = graceEnd - Clock::now();
            if (!child.IsRunning() || left <= Clock::duration::zero())
            {
                break;
            }
            child.WaitForIo(std::min<Clock::duration>(left, kPollStep), !pendingInput.empty());
        }
        if (child.IsRunning())
        {
            child.Kill();
        }
        shuttingDown = false;
    }
    frame.ReportDroppedLines(true);
    child.Close();
    pendingInput.clear();
}

bool ScriptBridge::Fail(const std::string& message)
{
    LogError(message);
    Shutdown();
    return false;
}

void ScriptBridge::SendLine(std::string_view line)
{
    if (!child.HasInput() || childEnded)
    {
        return;
    }
    if (pendingInput.size() + line.size() + 1 > kMaxPendingInput)
    {
        if (!inputDropReported)
        {
            LogError("Script host is not reading its input; lines are being dropped.");
            inputDropReported = true;
        }
        return;
    }
    pendingInput.append(line);
    pendingInput += '\n';
    FlushInput();
}

void ScriptBridge::FlushInput()
{
    if (pendingInput.empty())
    {
        return;
    }
    const std::ptrdiff_t written = child.WriteSome(pendingInput);
    if (written < 0)
    {
        // The child's side of its input is gone: nothing more can reach it.
        // Said at the end of the wait, unless the child turns out to have
        // ended, which says it better.
        pendingInput.clear();
        inputLost = true;
        return;
    }
    pendingInput.erase(0, static_cast<std::size_t>(written));
    if (pendingInput.empty())
    {
        inputDropReported = false;
    }
}

void ScriptBridge::PollUntil(Clock::time_point deadline, std::string_view word)
{
    FlushInput();
    // A child that ends closes its output, so its end is looked for when the
    // output has ended, and otherwise only now and then (a process it
    // started may hold the pipe open). When it is found that way, it was
    // reaped before reading, so that all it wrote is handled before its end
    // is reported.
    ChildExit exit;
    bool exited = false;
    if (child.IsRunning() && child.HasOutput())
    {
        const Clock::time_point now = Clock::now();
        if (now - lastExitCheck >= kExitCheckInterval)
        {
            lastExitCheck = now;
            exited = child.PollExit(exit);
        }
    }
    ReadOutput(deadline, exited ? std::string_view{} : word, exited ? kReadsAfterExit : 1);
    if (!exited && child.IsRunning() && !child.HasOutput())
    {
        exited = child.PollExit(exit);
        if (!exited)
        {
            NoteOutputEnded();
        }
    }
    if (exited && !shuttingDown)
    {
        ReportChildExit(exit);
        childEnded = true;
    }
}

void ScriptBridge::NoteOutputEnded()
{
    const Clock::time_point now = Clock::now();
    if (outputEndSeen == Clock::time_point{})
    {
        outputEndSeen = now;
        return;
    }
    if (!outputClosed && !shuttingDown && now - outputEndSeen >= kOutputEndGrace)
    {
        outputClosed = true;
        endReason = "It closed its output but is still running: it can no longer answer.";
        LogError("Script host closed its output but is still running: it can no longer answer, and frames "
                 "no longer wait for it.");
    }
}

void ScriptBridge::ReadOutput(Clock::time_point deadline, std::string_view word, int minimumReads)
{
    for (int reads = 1; child.HasOutput(); ++reads)
    {
        const std::ptrdiff_t count = child.ReadSome(readBuffer.data(), readBuffer.size());
        if (count == 0)
        {
            return;
        }
        if (count < 0)
        {
            // End of the output: text left without its LF is shown, never
            // taken for a protocol line.
            frame.FinishOutput();
            return;
        }
        lastOutputAt = Clock::now();
        frame.ReceiveOutput(std::string_view(readBuffer.data(), static_cast<std::size_t>(count)));
        if (reads >= minimumReads && (WordReceived(word) || Clock::now() >= deadline))
        {
            return;
        }
    }
}

bool ScriptBridge::WaitFor(std::string_view word, std::chrono::milliseconds timeout, bool stopOnClose)
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + timeout;
    // Sleeping on the pipe comes first: it returns at once when output is
    // waiting, and a read of an empty pipe is saved. A child that has ended
    // or can no longer answer is not waited for.
    bool satisfied = WordReceived(word) || childEnded || outputClosed;
    if (satisfied)
    {
        PollUntil(deadline, word);
    }
    while (!satisfied && Clock::now() - start < timeout)
    {
        if (stopOnClose && IsCloseSignalPending())
        {
            return true;
        }
        child.WaitForIo(std::min<Clock::duration>(deadline - Clock::now(), kPollStep), !pendingInput.empty());
        PollUntil(deadline, word);
        satisfied = WordReceived(word) || childEnded || outputClosed;
    }
    if (!satisfied)
    {
        // A line that arrived as the time ran out still counts.
        PollUntil(deadline, word);
    }
    if (inputLost && !childEnded && !inputDropReported && !shuttingDown)
    {
        LogError("Script host is not reading its input; lines are being dropped.");
        inputDropReported = true;
    }
    return false;
}

bool ScriptBridge::WordReceived(std::string_view word) const
{
    return (word == ProtocolTag::kReady && frame.IsReadyReceived()) ||
           (word == ProtocolTag::kStarted && frame.IsStartedReceived()) ||
           (word == ProtocolTag::kEndFrame && frame.IsEndFrameReceived());
}

void ScriptBridge::ReportChildExit(const ChildExit& exit)
{
    endReason = exit.bySignal ? "It was terminated by signal " + std::to_string(exit.value) + "."
                              : "It exited with code " + std::to_string(exit.value) + ".";
    if (exit.bySignal)
    {
        LogError("Script host was terminated by signal " + std::to_string(exit.value) + ".");
    }
    else
    {
        LogError("Script host exited with code " + std::to_string(exit.value) + ".");
    }
}
} // namespace Marrowvane

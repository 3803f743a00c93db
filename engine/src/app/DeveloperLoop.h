#pragma once

#include "app/ErrorScreen.h"
#include "core/FileChangeWatch.h"

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace Marrowvane
{

class AudioOutput;
class Renderer;
class ScriptRuntime;

// The developer's loop around the running game: hot reload of the game's
// code and assets, and the error screen.
//
// While watching, the game assembly is polled (FileChangeWatch); once a new
// build of it has settled, the script host is asked to reload it (RELOAD,
// extension "reload"), or, when the host has stopped, started again with it.
// The time from the new assembly's last write to the first frame drawn by
// its code is logged (from the first poll that saw the change: at most
// FileChangeWatch::kPollInterval late). The error screen (ErrorScreen) shows game errors, a
// failed reload and a script host that stopped or does not answer; while it
// is shown, F5 restarts the script host (the game starts afresh) and Esc ends
// the run. In a run with --frames a script host that stops still ends the
// run as before; the screen shows the rest.
class DeveloperLoop
{
public:
    static constexpr std::uint32_t kRestartKey = 0x74; // F5 (virtual-key code)
    static constexpr std::uint32_t kQuitKey = 0x1B;    // Esc

    // watching: reload when the assembly changes. counted: a --frames run.
    DeveloperLoop(bool watching, bool counted);

    void Watch(const std::filesystem::path& gameAssembly);
    // Before a frame's exchange: the keys of the error screen (reading the
    // frame's input events), then a settled change of the assembly. False
    // when Esc on the error screen ends the run.
    bool BeforeFrame(ScriptRuntime& runtime);
    // After the exchange: the host's answers and state into the screen.
    void AfterExchange(ScriptRuntime& runtime);
    // Whether the game's frame is drawn; when not, the screen goes over the
    // last frame presented.
    bool DrawsGame() const { return !screen.CoversHostFault(); }
    // The screen's draws, if it is shown, above everything of the frame.
    void Draw(Renderer& renderer, std::int32_t width, std::int32_t height) const;
    // While watching, every kAssetPollInterval: textures, fonts and sounds
    // whose files changed are loaded again (Renderer::ReloadChangedAssets,
    // AudioOutput::ReloadChangedSounds); the script host hears of the fonts
    // (ScriptRuntime::SendFontsChanged) before the frame that draws them.
    void PollAssets(Renderer& renderer, AudioOutput& audio, ScriptRuntime& runtime);
    static constexpr std::chrono::milliseconds kAssetPollInterval{250};
    // After the frame was presented: the reload figure, once.
    void AfterPresent();

    const ErrorScreen& GetScreen() const { return screen; }

private:
    using Clock = std::chrono::steady_clock;

    void Restart(ScriptRuntime& runtime);

    bool watching;
    bool counted;
    FileChangeWatch watch;
    ErrorScreen screen;
    // When the change being reloaded was first seen.
    Clock::time_point changeSeenAt{};
    bool reloadRequested = false;
    bool reloadDrawn = false; // the first frame of new code is being drawn
    bool cannotReloadReported = false;
    Clock::time_point lastAssetPoll{};
};

} // namespace Marrowvane

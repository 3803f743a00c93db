#pragma once

#include "render/FrameSnapshot.h"
#include "script/ScriptBridge.h"
#include "script/ScriptHostConfig.h"

#include <memory>

namespace Marrowvane
{

// What the application holds of the script host: start, the start
// handshake, one exchange per frame, the frame's snapshot and shutdown,
// all forwarded to the ScriptBridge it owns.
class ScriptRuntime
{
public:
    explicit ScriptRuntime(ScriptBridgeTimeouts timeouts = {});
    ~ScriptRuntime();
    ScriptRuntime(const ScriptRuntime&) = delete;
    ScriptRuntime& operator=(const ScriptRuntime&) = delete;

    bool Start(const ScriptHostConfig& config);
    void SendStart();
    // Stops the script host and starts a new one with the config of Start,
    // with its START handshake: the game starts afresh. False (the reason
    // logged) when the new one could not start.
    bool Restart();
    // See ScriptBridge::RequestReload.
    bool RequestReload() { return bridge->RequestReload(); }
    ReloadAnswer TakeReloadAnswer() { return bridge->Frame().TakeReloadAnswer(); }
    // See ScriptBridge::SendFontsChanged.
    void SendFontsChanged(const std::vector<std::filesystem::path>& changed)
    {
        bridge->SendFontsChanged(changed);
    }
    void Update(float dt);
    // Valid while the runtime lives; its content changes with each Update.
    const FrameSnapshot& GetFrame() const;
    void Shutdown();

    std::vector<AudioCommand> TakeAudioCommands() { return bridge->Frame().TakeAudioCommands(); }

    // The bridge itself, for its flags and (Frame) what the frame holds.
    const ScriptBridge& GetBridge() const { return *bridge; }

private:
    ScriptBridgeTimeouts timeouts;
    ScriptHostConfig config;
    std::unique_ptr<ScriptBridge> bridge;
};

} // namespace Marrowvane

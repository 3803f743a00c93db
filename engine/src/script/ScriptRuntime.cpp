/*
 * Forwards each call to the ScriptBridge it owns, keeping the timeouts and the config of Start so
 * that Restart can build a fresh bridge with the same settings and repeat the START handshake.
 */
#include "script/ScriptRuntime.h"

namespace Marrowvane
{

ScriptRuntime::ScriptRuntime(ScriptBridgeTimeouts timeouts)
    : timeouts(timeouts), bridge(std::make_unique<ScriptBridge>(timeouts))
{
}

ScriptRuntime::~ScriptRuntime()
{
    Shutdown();
}

bool ScriptRuntime::Start(const ScriptHostConfig& startConfig)
{
    config = startConfig;
    return bridge->Start(config);
}

bool ScriptRuntime::Restart()
{
    bridge->Shutdown();
    // A new bridge with the same timeouts, started with the config Start saved.
    bridge = std::make_unique<ScriptBridge>(timeouts);
    if (!bridge->Start(config))
    {
        return false;
    }
    bridge->SendStart();
    // True only when the new host answered the START just sent.
    return bridge->Frame().IsStartedReceived();
}

void ScriptRuntime::SendStart()
{
    bridge->SendStart();
}

void ScriptRuntime::Update(float dt)
{
    bridge->ExchangeFrame(dt);
}

const FrameSnapshot& ScriptRuntime::GetFrame() const
{
    return bridge->Frame().GetSnapshot();
}

void ScriptRuntime::Shutdown()
{
    if (bridge)
    {
        bridge->Shutdown();
    }
}

} // namespace Marrowvane

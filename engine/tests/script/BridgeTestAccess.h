#pragma once

// What tests look at inside the script bridge and the frame assembler that
// no caller of the engine needs: the one door both classes leave open to
// tests (each names it as a friend).

#include "script/FrameAssembler.h"
#include "script/LineAssembler.h"
#include "script/ScriptBridge.h"
#include "script/TexturePathCache.h"

#include <cstddef>
#include <string_view>

namespace Marrowvane
{

struct BridgeTestAccess
{
    // A line for the child, as the bridge queues its own.
    static void SendLine(ScriptBridge& bridge, std::string_view line) { bridge.SendLine(line); }
    // The bytes queued for the child that its pipe did not take yet.
    static std::size_t PendingInputSize(const ScriptBridge& bridge) { return bridge.pendingInput.size(); }
    static bool IsChildRunning(const ScriptBridge& bridge) { return bridge.child.IsRunning(); }
    // The output held until its LF comes.
    static const LineAssembler& Lines(const FrameAssembler& frame) { return frame.lineBuffer; }
    static const TexturePathCache& TexturePaths(const FrameAssembler& frame) { return frame.texturePaths; }
};

} // namespace Marrowvane

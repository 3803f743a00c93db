#pragma once

#include <string>

namespace Marrowvane
{

// The script host's answer to a RELOAD (extension "reload"), once it came.
struct ReloadAnswer
{
    enum class Kind
    {
        None,     // no answer since the last look
        Reloaded, // RELOADED: the game runs its new code
        Failed,   // RELOAD_FAILED: the old code runs on
    };
    Kind kind = Kind::None;
    std::string message; // Failed: why
};

} // namespace Marrowvane

#pragma once

#include <cstdint>
#include <string>

namespace Marrowvane
{

// The latest error of game code the script host reported (GAME_ERROR,
// extension "errors"): how often it was thrown so far, where in the game's
// code (empty when unknown) and the error itself.
struct GameError
{
    std::int32_t count = 0;
    std::string place;
    std::string message;
};

} // namespace Marrowvane

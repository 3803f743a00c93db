// SDL2 binding of game controllers: pads connected and disconnected, their
// buttons and axes, into the frame's InputEvents.
//
// Binds to: SDL2's game controller API (SDL_INIT_GAMECONTROLLER), so that
//   every pad SDL has a mapping for reads as an Xbox-style pad.
// Limitations: pads without a game-controller mapping are not opened. Face
//   buttons go by position (A is the south button on every pad, whatever its
//   label). Buttons past the d-pad (share, paddles, touchpad) are not
//   reported; no rumble, LEDs, sensors or touchpads. While no window of the
//   program has the keyboard focus SDL holds back pad input (its default).
// Needs: SDL2 >= 2.26 with its joystick subsystem; pads come and go through
//   SDL's event queue, so the window's pump must run.
#pragma once

#include "platform/InputEvents.h"

#include <SDL.h>

namespace Marrowvane
{

// Starts SDL's game controller subsystem; pads already connected arrive as
// SDL_CONTROLLERDEVICEADDED events. False (with a warning) when it cannot
// start: the engine then runs without pads. Each successful call needs its
// StopGameControllers.
bool StartGameControllers();
// Once the last user stops, closes every pad opened here and records its
// removal.
void StopGameControllers(InputEvents& record);

// Opens a pad that was added, closes one that was removed, records buttons
// of open pads; other events are left alone.
void HandleGameControllerEvent(const SDL_Event& event, InputEvents& record);

// Records the axes of every open pad as they are now.
void ReadGameControllerAxes(InputEvents& record);

} // namespace Marrowvane

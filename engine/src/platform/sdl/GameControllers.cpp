/*
 * Keeps the SDL game controllers open and turns their SDL events into pad records in InputEvents.
 * Open pads live in one shared list that adding, removing, button recording and axis reading all
 * consult, so a pad is reported only between its add and its removal. StartGameControllers must
 * succeed before events are handled. Each StopGameControllers balances one start, and the last one
 * closes every pad and records each removal. Axes are polled from each open pad per call rather
 * than taken from axis events.
 */
#include "platform/sdl/GameControllers.h"

#include "core/Log.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Marrowvane
{

namespace
{

// The wire numbers buttons as SDL does, up to the d-pad.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_B == 1 && SDL_CONTROLLER_BUTTON_X == 2 &&
              SDL_CONTROLLER_BUTTON_Y == 3 && SDL_CONTROLLER_BUTTON_BACK == 4 &&
              SDL_CONTROLLER_BUTTON_GUIDE == 5 && SDL_CONTROLLER_BUTTON_START == 6 &&
              SDL_CONTROLLER_BUTTON_LEFTSTICK == 7 && SDL_CONTROLLER_BUTTON_RIGHTSTICK == 8 &&
              SDL_CONTROLLER_BUTTON_LEFTSHOULDER == 9 && SDL_CONTROLLER_BUTTON_RIGHTSHOULDER == 10 &&
              SDL_CONTROLLER_BUTTON_DPAD_UP == 11 && SDL_CONTROLLER_BUTTON_DPAD_DOWN == 12 &&
              SDL_CONTROLLER_BUTTON_DPAD_LEFT == 13 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);

struct OpenPad
{
    SDL_JoystickID id; // SDL's instance id, never reused in a run: the pad's id on the wire
    SDL_GameController* controller;
};

std::vector<OpenPad> openPads;
// Counts successful starts; pads are closed only when it returns to zero.
int users = 0;

std::vector<OpenPad>::iterator Find(SDL_JoystickID id)
{
    return std::find_if(openPads.begin(), openPads.end(), [id](const OpenPad& pad) { return pad.id == id; });
}

// A negative id means SDL could not resolve the index; an id already listed is skipped so a pad is
// never added twice.
void Open(int deviceIndex, InputEvents& record)
{
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL announces a pad again when its mapping changes.
    if (id < 0 || Find(id) != openPads.end())
    {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    // On failure nothing is listed or recorded, so later events with that id are ignored.
    if (controller == nullptr)
    {
        LogWarn(std::string("Could not open a game controller: ") + SDL_GetError());
        return;
    }
    openPads.push_back(OpenPad{id, controller});
    const char* name = SDL_GameControllerName(controller);
    record.AddPad(id, name != nullptr ? name : "");
}

void Close(SDL_JoystickID id, InputEvents& record)
{
    const auto pad = Find(id);
    if (pad == openPads.end())
    {
        return;
    }
    // The handle is closed before erase, since erase invalidates the iterator.
    SDL_GameControllerClose(pad->controller);
    openPads.erase(pad);
    record.RemovePad(id);
}

void RecordButton(const SDL_ControllerButtonEvent& event, InputEvents& record)
{
    // Buttons past the d-pad are dropped because the wire numbers only up to it, as do events from
    // pads never opened.
    if (event.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT && Find(event.which) != openPads.end())
    {
        record.AddPadButton(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEventKind::PadDown
                                                                   : InputEventKind::PadUp,
                            event.which, event.button);
    }
}

// SDL gives sticks -32768..32767 (y down) and triggers 0..32767.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    // Sticks may read -32768, giving about -1.00003, which is clamped to -1; 16384 gives about
    // 0.5. Triggers land in 0..1.
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f, -1.0f,
                      1.0f);
}

} // namespace

bool StartGameControllers()
{
    // "0" keeps buttons reported by position rather than by printed label.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        LogWarn(std::string("Game controllers are not available: ") + SDL_GetError());
        return false;
    }
    ++users;
    return true;
}

void StopGameControllers(InputEvents& record)
{
    if (--users == 0)
    {
        while (!openPads.empty())
        {
            Close(openPads.back().id, record);
        }
    }
    // Runs on every stop to balance the SDL_InitSubSystem of each start.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandleGameControllerEvent(const SDL_Event& event, InputEvents& record)
{
    switch (event.type)
    {
    // For an add, which is a device index; for a removal, it is the instance id.
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which, record); break;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, record); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: RecordButton(event.cbutton, record); break;
    default: break;
    }
}

void ReadGameControllerAxes(InputEvents& record)
{
    for (const OpenPad& pad : openPads)
    {
        SDL_GameController* controller = pad.controller;
        record.SetPadAxes(PadAxes{
            pad.id, Axis(controller, SDL_CONTROLLER_AXIS_LEFTX), Axis(controller, SDL_CONTROLLER_AXIS_LEFTY),
            Axis(controller, SDL_CONTROLLER_AXIS_RIGHTX), Axis(controller, SDL_CONTROLLER_AXIS_RIGHTY),
            Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
            Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)});
    }
}

} // namespace Marrowvane

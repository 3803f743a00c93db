// SDL2 binding of the game window: creation, the event pump, input and
// presenting.
//
// Binds to: SDL2's video subsystem (any driver: x11 or wayland with a display,
//   offscreen for headless runs and tests) and its event queue; pads through
//   GameControllers.
// Input: held keys and buttons go to InputState; every key, mouse button,
//   wheel, text, pointer, focus and size event, and the pads' events and
//   axes, go to the frame's InputEvents (FrameInputEvents).
// Limitations: one window is expected; events meant for another SDL window are
//   skipped. Presenting copies into SDL's window surface (no GPU); frames in
//   a format other than 32-bit XRGB/ARGB are converted, which is slower.
//   RequestHeadless can only pick the driver while no Window is open.
// - Text comes only while SetTextInput is on; input-method composition
//   (SDL_TEXTEDITING) is not reported, only the text it commits.
// - RESIZE sizes are SDL's window units, which are pixels since the window
//   is not created high-DPI aware.
// - Close signals (SIGINT, SIGTERM, SIGHUP) are the engine's own
//   (CloseSignals), not SDL's, so that SIGHUP counts and start-up waits see
//   them too.
// - Without --headless the window needs a display: the drivers tried are the
//   ones whose display variable is set (x11 for DISPLAY, wayland for
//   WAYLAND_DISPLAY), unless SDL_VIDEODRIVER names others; SDL never falls
//   back to a driver that shows nothing.
// - Under X a window destroyed by another client is a close request, and a
//   lost connection ends the pump (X11Watch), instead of Xlib ending the
//   process.
// Needs: SDL2 >= 2.26 (SDL_GetWindowSizeInPixels, driver lists in
//   SDL_VIDEODRIVER, preciseX/preciseY in wheel events).
#include "platform/Window.h"

#include "core/Log.h"
#include "platform/CloseSignals.h"
#include "platform/InputEvents.h"
#include "platform/InputState.h"
#include "platform/WindowTitle.h"
#include "platform/sdl/GameControllers.h"
#include "platform/sdl/VirtualKeys.h"
#include "platform/sdl/X11Watch.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Marrowvane
{

namespace
{

bool headlessRequested = false;

SDL_Window* AsSdlWindow(void* handle)
{
    return static_cast<SDL_Window*>(handle);
}

bool IsAltKey(SDL_Keycode key)
{
    return key == SDLK_LALT || key == SDLK_RALT;
}

// Whether an event that names a window is for this one; 0 names none (events
// pushed by the program itself).
bool IsFor(std::uint32_t eventWindowId, SDL_Window* window)
{
    return eventWindowId == 0 || (window != nullptr && eventWindowId == SDL_GetWindowID(window));
}

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The video drivers to try for a visible window, in SDL's own order, from the
// display variables that are set; empty when there is no display.
std::string DisplayDrivers()
{
    std::string drivers;
    if (IsSet("DISPLAY"))
    {
        drivers = "x11";
    }
    if (IsSet("WAYLAND_DISPLAY"))
    {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

std::string DisplayDescription()
{
    std::string text;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    {
        if (IsSet(variable))
        {
            text += (text.empty() ? "" : ", ") + std::string(variable) + "=" + std::getenv(variable);
        }
    }
    return text;
}

void HandleKeyDown(const SDL_KeyboardEvent& key, InputEvents& record)
{
    // Alt, and any key pressed while Alt is held, is a system key combination
    // and is neither held nor reported.
    const SDL_Keysym& keysym = key.keysym;
    if (IsAltKey(keysym.sym) || (keysym.mod & KMOD_ALT) != 0)
    {
        return;
    }
    if (const std::uint32_t code = VirtualKeyFromSdl(keysym.sym, keysym.scancode); code != 0)
    {
        SetKeyState(code, true);
        record.AddKey(key.repeat != 0 ? InputEventKind::KeyRepeat : InputEventKind::KeyDown, code);
    }
}

void HandleKeyUp(const SDL_KeyboardEvent& key, InputEvents& record)
{
    // A release always clears its key and is reported, Alt held or not, so
    // that no key stays held after it was let go.
    if (const std::uint32_t code = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode); code != 0)
    {
        SetKeyState(code, false);
        record.AddKey(InputEventKind::KeyUp, code);
    }
}

void HandleMouseButton(const SDL_MouseButtonEvent& button, InputEvents& record)
{
    const std::int32_t index = MouseButtonFromSdl(button.button);
    if (index < 0)
    {
        return;
    }
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    SetMouseButtonState(static_cast<std::uint32_t>(index), down);
    record.AddButton(down ? InputEventKind::ButtonDown : InputEventKind::ButtonUp,
                     static_cast<std::uint32_t>(index), button.x, button.y);
}

void HandleWheel(const SDL_MouseWheelEvent& wheel, InputEvents& record)
{
    // Flipped (natural) scrolling reports the fingers' direction; the wire
    // wants the wheel's, y positive away from the user.
    const float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    record.AddWheel(wheel.preciseX * sign, wheel.preciseY * sign);
}

void HandleWindowEvent(const SDL_WindowEvent& window, InputEvents& record)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_ENTER: record.Add(InputEventKind::MouseEnter); break;
    case SDL_WINDOWEVENT_LEAVE: record.Add(InputEventKind::MouseLeave); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: record.Add(InputEventKind::FocusGained); break;
    // Releases arriving while unfocused never reach the window: what is held
    // is let go now.
    case SDL_WINDOWEVENT_FOCUS_LOST: record.LoseFocus(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: record.AddResize(window.data1, window.data2); break;
    default: break;
    }
}

const char* const kHeadlessHint = " Run with --headless to play without a window.";

// Starts SDL's video system for a window: offscreen when headless, otherwise
// only a driver that has a display. Logs the reason and returns false when
// it cannot start.
bool StartVideo(bool headless)
{
    // The engine catches the close signals itself (CloseSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without this SDL 2.26 backs the window surface with a texture of a
    // software OpenGL renderer, which costs milliseconds per frame; the
    // plain window framebuffer makes presenting one copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool ownDrivers = false;
    if (headless)
    {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    else if (!IsSet("SDL_VIDEODRIVER"))
    {
        const std::string drivers = DisplayDrivers();
        if (drivers.empty())
        {
            LogError(std::string("Failed to create window: there is no display (neither DISPLAY nor "
                                 "WAYLAND_DISPLAY is set).") +
                     kHeadlessHint);
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        ownDrivers = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (ownDrivers)
        {
            LogError("Failed to create window: the display could not be opened (" + DisplayDescription() +
                     "): " + SDL_GetError() + "." + kHeadlessHint);
        }
        else
        {
            LogError(std::string("Failed to create window: ") + SDL_GetError());
        }
        return false;
    }
    return true;
}

} // namespace

Window::Window() = default;

Window::~Window()
{
    // With the display gone every call would only fail: the process ends
    // soon, and the server has dropped the window already.
    const bool displayUsable = !displayLost;
    if (handle != nullptr && displayUsable)
    {
        SDL_DestroyWindow(AsSdlWindow(handle));
        ForgetX11Window();
    }
    handle = nullptr;
    if (gameControllersStarted)
    {
        StopGameControllers(FrameInputEvents());
    }
    if (videoStarted && displayUsable)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    videoStarted = false;
}

void Window::RequestHeadless()
{
    headlessRequested = true;
}

bool Window::Create(std::int32_t clientWidth, std::int32_t clientHeight, const std::string& title)
{
    if (handle != nullptr)
    {
        SDL_DestroyWindow(AsSdlWindow(handle));
        ForgetX11Window();
        handle = nullptr;
    }
    width = clientWidth;
    height = clientHeight;
    if (!videoStarted)
    {
        if (!StartVideo(headlessRequested))
        {
            return false;
        }
        videoStarted = true;
        gameControllersStarted = StartGameControllers();
    }
    WatchCloseSignals();
    // SDL takes the title as UTF-8, so a non-ASCII title shows as written.
    const std::string shownTitle = WindowTitleFromUtf8(title);
    SDL_Window* window =
        SDL_CreateWindow(shownTitle.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, clientWidth,
                         clientHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr)
    {
        LogError(std::string("Failed to create window: ") + SDL_GetError());
        return false;
    }
    handle = window;
    showFailureLogged = false;
    WatchX11Window(window);
    // Games read keys, not text: no text events, no input-method windows,
    // until a script host that reads text asks (SetTextInput).
    SDL_StopTextInput();
    return true;
}

void Window::SetTextInput(bool on)
{
    if (!videoStarted)
    {
        return;
    }
    if (on)
    {
        SDL_StartTextInput();
    }
    else
    {
        SDL_StopTextInput();
    }
}

bool Window::IsTextInputOn() const
{
    return videoStarted && SDL_IsTextInputActive() == SDL_TRUE;
}

bool Window::PumpMessages()
{
    if (!videoStarted)
    {
        return !closeRequested;
    }
    SDL_Window* window = AsSdlWindow(handle);
    if (TakeCloseSignal())
    {
        closeRequested = true;
    }
    // X errors come while presenting (the last frame) or while pumping.
    if (NoteDisplayTrouble())
    {
        return false;
    }
    InputEvents& record = FrameInputEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT: closeRequested = true; break;
        case SDL_WINDOWEVENT:
            if (IsFor(event.window.windowID, window))
            {
                closeRequested = closeRequested || event.window.event == SDL_WINDOWEVENT_CLOSE;
                HandleWindowEvent(event.window, record);
            }
            break;
        case SDL_KEYDOWN:
            if (IsFor(event.key.windowID, window))
            {
                HandleKeyDown(event.key, record);
            }
            break;
        case SDL_KEYUP:
            if (IsFor(event.key.windowID, window))
            {
                HandleKeyUp(event.key, record);
            }
            break;
        case SDL_MOUSEMOTION:
            if (IsFor(event.motion.windowID, window))
            {
                SetMousePosition(event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (IsFor(event.button.windowID, window))
            {
                HandleMouseButton(event.button, record);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (IsFor(event.wheel.windowID, window))
            {
                HandleWheel(event.wheel, record);
            }
            break;
        case SDL_TEXTINPUT:
            if (IsFor(event.text.windowID, window))
            {
                record.AddText(event.text.text);
            }
            break;
        default: HandleGameControllerEvent(event, record); break;
        }
    }
    ReadGameControllerAxes(record);
    NoteDisplayTrouble();
    return !closeRequested;
}

bool Window::NoteDisplayTrouble()
{
    switch (GetX11Trouble())
    {
    case X11Trouble::Nothing: return false;
    case X11Trouble::WindowDestroyed: closeRequested = true; return false;
    case X11Trouble::DisplayLost:
        // Nothing more can come from a display that is gone.
        closeRequested = true;
        displayLost = true;
        return true;
    }
    return false;
}

void* Window::GetHandle() const
{
    return handle;
}

Window::Size Window::GetClientSize() const
{
    SDL_Window* window = AsSdlWindow(handle);
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0)
    {
        return {};
    }
    Size size;
    SDL_GetWindowSizeInPixels(window, &size.width, &size.height);
    return size;
}

bool Window::ShowSurface(const Surface& frame)
{
    SDL_Window* window = AsSdlWindow(handle);
    if (window == nullptr || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0)
    {
        return false;
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    bool shown = screen != nullptr;
    if (shown)
    {
        const int columns = std::min(frame.width, screen->w);
        const int rows = std::min(frame.height, screen->h);
        const Uint32 format = screen->format->format;
        const bool locked = SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) == 0;
        if (columns > 0 && rows > 0)
        {
            auto* target = static_cast<std::uint8_t*>(screen->pixels);
            if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
            {
                // The frame's own format: presenting is a copy.
                const auto rowBytes = static_cast<std::size_t>(columns) * sizeof(std::uint32_t);
                if (frame.pitch == screen->pitch && columns == frame.width && columns == screen->w)
                {
                    std::memcpy(target, frame.pixels, rowBytes * static_cast<std::size_t>(rows));
                }
                else
                {
                    for (int y = 0; y < rows; ++y)
                    {
                        std::memcpy(target + static_cast<std::ptrdiff_t>(y) * screen->pitch, frame.Row(y),
                                    rowBytes);
                    }
                }
            }
            else
            {
                shown = SDL_ConvertPixels(columns, rows, SDL_PIXELFORMAT_ARGB8888, frame.pixels, frame.pitch,
                                          format, target, screen->pitch) == 0;
            }
        }
        if (locked)
        {
            SDL_UnlockSurface(screen);
        }
        shown = shown && SDL_UpdateWindowSurface(window) == 0;
    }
    if (!shown && !showFailureLogged)
    {
        LogError(std::string("Could not show the frame in the window: ") + SDL_GetError());
        showFailureLogged = true;
    }
    return shown;
}

} // namespace Marrowvane

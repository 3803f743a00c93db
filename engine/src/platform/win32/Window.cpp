// Win32 binding of the game window: creation, the message pump, input and
// presenting.
//
// Binds to: the Win32 user interface (window class "MarrowvaneWindow",
//   CreateWindowExW, PeekMessageW, the window procedure) and GDI (a top-down
//   32-bit DIB section and BitBlt); pads through XInputPads.
// Input: held keys and buttons go to InputState; every key, mouse button,
//   wheel, text, pointer, focus and size event, and the pads' events and
//   axes, go to the frame's InputEvents (FrameInputEvents), as the SDL
//   binding gives them.
// - Keys are the system's own virtual-key codes (the engine's codes are
//   Win32's): both shifts are 16, both controls 17, keypad Enter 13, as a
//   message's wParam has them. Alt, and any key pressed while Alt is held,
//   is a system key combination and is neither held nor reported (Alt+F4
//   still closes); a release always clears its key and is reported. F10,
//   which Windows sends as a system key, is an ordinary key.
// - The window is not DPI aware: sizes are the system's (scaled) pixels.
// - Close requests: the close box, Alt+F4, the window destroyed by another
//   program, and the console's control events (CloseSignals).
// Limitations: one window is expected. Text comes only while SetTextInput is
//   on (WM_CHAR, surrogate pairs joined); input-method composition is not
//   reported, only what it commits, and the input method is not switched
//   off while text input is off. Presenting copies the frame into a DIB
//   section and blits it (no GPU); the last frame is blitted again when the
//   window must be repainted.
// - Headless (RequestHeadless): no window is made at all, nothing is shown,
//   and the client size is the size asked for; pads are still read.
// Needs: user32, gdi32 (and XInput at run time, if present).
#include "platform/Window.h"

#include "core/Log.h"
#include "platform/CloseSignals.h"
#include "platform/InputEvents.h"
#include "platform/InputState.h"
#include "platform/WindowTitle.h"
#include "platform/win32/WideText.h"
#include "platform/win32/XInputPads.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace Marrowvane
{

namespace
{

constexpr wchar_t kClassName[] = L"MarrowvaneWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

bool headlessRequested = false;

const char* const kHeadlessHint = " Run with --headless to play without a window.";

// The pads of every open Window; there is one in practice.
int padUsers = 0;
std::unique_ptr<XInputPads> pads;

// What the window procedure keeps for a window, beside the Window itself:
// its GWLP_USERDATA points here.
struct NativeWindow
{
    bool closeRequested = false;
    bool created = false; // CreateWindowExW has returned
    bool textInput = false;
    bool mouseTracked = false; // inside the client area, TrackMouseEvent asked
    wchar_t highSurrogate = 0; // the first half of a character typed in two WM_CHARs
    LONG lastWidth = 0;        // client size last reported
    LONG lastHeight = 0;
    // The presenting DIB section and the memory DC that holds it.
    HDC memoryDc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    std::uint32_t* dibPixels = nullptr;
    std::int32_t dibWidth = 0;
    std::int32_t dibHeight = 0;

    ~NativeWindow() { ReleaseDib(); }

    void ReleaseDib()
    {
        if (memoryDc != nullptr)
        {
            SelectObject(memoryDc, previousBitmap);
            DeleteDC(memoryDc);
            memoryDc = nullptr;
        }
        if (dib != nullptr)
        {
            DeleteObject(dib);
            dib = nullptr;
        }
        dibPixels = nullptr;
        dibWidth = 0;
        dibHeight = 0;
    }
};

NativeWindow* StateOf(HWND window)
{
    return window != nullptr ? reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))
                             : nullptr;
}

HWND AsHwnd(void* handle)
{
    return static_cast<HWND>(handle);
}

// The virtual-key code of a key message, or 0 for what is not a key of its
// own: the input method's stand-in (VK_PROCESSKEY), characters sent as
// keys (VK_PACKET) and codes outside 1-254.
std::uint32_t VirtualKeyOf(WPARAM wParam)
{
    const auto code = static_cast<std::uint32_t>(wParam);
    return code == 0 || code > 254 || code == VK_PROCESSKEY || code == VK_PACKET ? 0 : code;
}

bool IsAltHeld(LPARAM lParam)
{
    return (HIWORD(lParam) & KF_ALTDOWN) != 0;
}

void KeyDown(WPARAM wParam, LPARAM lParam, InputEvents& record)
{
    if (const std::uint32_t code = VirtualKeyOf(wParam); code != 0 && code != VK_MENU)
    {
        SetKeyState(code, true);
        // Bit 30: the key was down before this message, a repeat.
        record.AddKey((HIWORD(lParam) & KF_REPEAT) != 0 ? InputEventKind::KeyRepeat : InputEventKind::KeyDown,
                      code);
    }
}

void KeyUp(WPARAM wParam, InputEvents& record)
{
    if (const std::uint32_t code = VirtualKeyOf(wParam); code != 0)
    {
        SetKeyState(code, false);
        record.AddKey(InputEventKind::KeyUp, code);
    }
}

// WM_CHAR brings UTF-16 code units; a character past U+FFFF comes in two.
void Character(NativeWindow& state, WPARAM wParam, InputEvents& record)
{
    const auto unit = static_cast<wchar_t>(wParam);
    if (unit >= 0xD800 && unit <= 0xDBFF)
    {
        state.highSurrogate = unit;
        return;
    }
    wchar_t units[2] = {state.highSurrogate, unit};
    const bool pair = state.highSurrogate != 0 && unit >= 0xDC00 && unit <= 0xDFFF;
    state.highSurrogate = 0;
    if (!state.textInput || (unit >= 0xDC00 && unit <= 0xDFFF && !pair))
    {
        return;
    }
    record.AddText(Utf8FromWide(pair ? std::wstring_view(units, 2) : std::wstring_view(units + 1, 1)));
}

void MouseButton(HWND window, std::uint32_t button, bool down, LPARAM lParam, InputEvents& record)
{
    // While a button is held the window keeps the mouse, so that its release
    // outside still arrives (SDL does the same).
    if (down)
    {
        SetCapture(window);
    }
    SetMouseButtonState(button, down);
    const std::int32_t x = GET_X_LPARAM(lParam);
    const std::int32_t y = GET_Y_LPARAM(lParam);
    SetMousePosition(x, y);
    record.AddButton(down ? InputEventKind::ButtonDown : InputEventKind::ButtonUp, button, x, y);
    if (!down && !IsMouseButtonDown(0) && !IsMouseButtonDown(1) && !IsMouseButtonDown(2))
    {
        ReleaseCapture();
    }
}

void MouseMove(HWND window, NativeWindow& state, LPARAM lParam, InputEvents& record)
{
    SetMousePosition(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (!state.mouseTracked)
    {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        state.mouseTracked = TrackMouseEvent(&track) != FALSE;
        record.Add(InputEventKind::MouseEnter);
    }
}

void Resized(NativeWindow& state, WPARAM wParam, LPARAM lParam, InputEvents& record)
{
    const LONG width = LOWORD(lParam);
    const LONG height = HIWORD(lParam);
    if (!state.created || wParam == SIZE_MINIMIZED ||
        (width == state.lastWidth && height == state.lastHeight))
    {
        return;
    }
    state.lastWidth = width;
    state.lastHeight = height;
    record.AddResize(width, height);
}

void Repaint(HWND window, const NativeWindow& state)
{
    PAINTSTRUCT paint;
    if (HDC target = BeginPaint(window, &paint); target != nullptr && state.memoryDc != nullptr)
    {
        BitBlt(target, 0, 0, state.dibWidth, state.dibHeight, state.memoryDc, 0, 0, SRCCOPY);
    }
    EndPaint(window, &paint);
}

// Windows keeps a sizable window at least as wide as its caption's buttons
// unless told otherwise: a project may ask for a client area of 1 by 1.
void AllowSmallClients(LPARAM lParam)
{
    RECT smallest{0, 0, 1, 1};
    AdjustWindowRectEx(&smallest, kStyle, FALSE, 0);
    auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
    limits->ptMinTrackSize.x = smallest.right - smallest.left;
    limits->ptMinTrackSize.y = smallest.bottom - smallest.top;
}

// Handles the messages the engine reads; false leaves one to DefWindowProcW.
bool Handle(HWND window, NativeWindow& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    InputEvents& record = FrameInputEvents();
    switch (message)
    {
    case WM_CLOSE:
    case WM_DESTROY: state.closeRequested = true; return true;
    case WM_KEYDOWN: KeyDown(wParam, lParam, record); return true;
    case WM_SYSKEYDOWN:
        // F10 alone is a key like any other; Alt combinations stay the system's.
        if (wParam == VK_F10 && !IsAltHeld(lParam))
        {
            KeyDown(wParam, lParam, record);
            return true;
        }
        return false;
    case WM_KEYUP: KeyUp(wParam, record); return true;
    case WM_SYSKEYUP: KeyUp(wParam, record); return wParam == VK_F10;
    case WM_CHAR: Character(state, wParam, record); return true;
    case WM_MOUSEMOVE: MouseMove(window, state, lParam, record); return true;
    case WM_MOUSELEAVE:
        state.mouseTracked = false;
        record.Add(InputEventKind::MouseLeave);
        return true;
    case WM_LBUTTONDOWN: MouseButton(window, 0, true, lParam, record); return true;
    case WM_LBUTTONUP: MouseButton(window, 0, false, lParam, record); return true;
    case WM_RBUTTONDOWN: MouseButton(window, 1, true, lParam, record); return true;
    case WM_RBUTTONUP: MouseButton(window, 1, false, lParam, record); return true;
    case WM_MBUTTONDOWN: MouseButton(window, 2, true, lParam, record); return true;
    case WM_MBUTTONUP: MouseButton(window, 2, false, lParam, record); return true;
    // One notch is WHEEL_DELTA; y positive away from the user, x to the right.
    case WM_MOUSEWHEEL:
        record.AddWheel(0.0f, static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA);
        return true;
    case WM_MOUSEHWHEEL:
        record.AddWheel(static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA, 0.0f);
        return true;
    case WM_SETFOCUS: record.Add(InputEventKind::FocusGained); return true;
    // Releases arriving while unfocused never reach the window: what is held
    // is let go now.
    case WM_KILLFOCUS:
        state.highSurrogate = 0;
        record.LoseFocus();
        return true;
    case WM_SIZE: Resized(state, wParam, lParam, record); return true;
    case WM_PAINT: Repaint(window, state); return true;
    // Alt alone, or Alt with a key no menu takes, would open the system
    // menu's keyboard loop and stop the game until it ends (SDL swallows it
    // too). Alt+F4 and Alt+Space come as other commands and still work.
    case WM_SYSCOMMAND: return (wParam & 0xFFF0) == SC_KEYMENU && lParam != VK_SPACE;
    default: return false;
    }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETMINMAXINFO)
    {
        // Comes first, before WM_NCCREATE: CreateWindowExW asks it.
        DefWindowProcW(window, message, wParam, lParam);
        AllowSmallClients(lParam);
        return 0;
    }
    if (message == WM_NCCREATE)
    {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    else if (NativeWindow* state = StateOf(window);
             state != nullptr && Handle(window, *state, message, wParam, lParam))
    {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.lpszClassName = kClassName;
    // A second Window finds the class registered already; that is fine.
    RegisterClassExW(&windowClass);
}

// Makes the DIB section the frames are copied into, of the frame's size.
bool MakeDib(NativeWindow& state, std::int32_t width, std::int32_t height)
{
    state.ReleaseDib();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: rows top to bottom, as the frame has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32; // B, G, R, X bytes: the frame's 0xAARRGGBB words
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    state.dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    state.memoryDc = state.dib != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
    if (state.memoryDc == nullptr || bits == nullptr)
    {
        state.ReleaseDib();
        return false;
    }
    state.previousBitmap = SelectObject(state.memoryDc, state.dib);
    state.dibPixels = static_cast<std::uint32_t*>(bits);
    state.dibWidth = width;
    state.dibHeight = height;
    return true;
}

void StartPads()
{
    if (padUsers++ == 0)
    {
        pads = std::make_unique<XInputPads>(LoadXInputSlotReader());
    }
}

void StopPads()
{
    if (--padUsers == 0)
    {
        pads->RemoveAll(FrameInputEvents());
        pads.reset();
    }
}

} // namespace

Window::Window() = default;

Window::~Window()
{
    if (HWND window = AsHwnd(handle); window != nullptr)
    {
        NativeWindow* state = StateOf(window);
        DestroyWindow(window);
        delete state;
    }
    handle = nullptr;
    if (gameControllersStarted)
    {
        StopPads();
    }
}

void Window::RequestHeadless()
{
    headlessRequested = true;
}

bool Window::Create(std::int32_t clientWidth, std::int32_t clientHeight, const std::string& title)
{
    if (HWND old = AsHwnd(handle); old != nullptr)
    {
        NativeWindow* state = StateOf(old);
        DestroyWindow(old);
        delete state;
        handle = nullptr;
    }
    width = clientWidth;
    height = clientHeight;
    videoStarted = false;
    WatchCloseSignals();
    if (!gameControllersStarted)
    {
        StartPads();
        gameControllersStarted = true;
    }
    if (headlessRequested)
    {
        videoStarted = true;
        return true;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClass(instance);
    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    auto state = std::make_unique<NativeWindow>();
    const std::wstring wideTitle = WideFromUtf8(WindowTitleFromUtf8(title));
    HWND window = CreateWindowExW(0, kClassName, wideTitle.c_str(), kStyle | WS_VISIBLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, instance, state.get());
    if (window == nullptr)
    {
        // Without a reason from the system there is most likely nothing to
        // show a window on (under Wine: no X display it can use).
        const DWORD error = GetLastError();
        LogError(
            "Failed to create window: " +
            (error != 0 ? SystemErrorText(error) + "." : std::string("the system has no display for it.")) +
            kHeadlessHint);
        return false;
    }
    RECT client{};
    GetClientRect(window, &client);
    state->lastWidth = client.right;
    state->lastHeight = client.bottom;
    state->created = true;
    state.release(); // the window's user data owns it now, until the Window destroys the window
    handle = window;
    showFailureLogged = false;
    videoStarted = true;
    return true;
}

void Window::SetTextInput(bool on)
{
    if (NativeWindow* state = StateOf(AsHwnd(handle)); state != nullptr)
    {
        state->textInput = on;
    }
}

bool Window::IsTextInputOn() const
{
    const NativeWindow* state = StateOf(AsHwnd(handle));
    return state != nullptr && state->textInput;
}

bool Window::PumpMessages()
{
    if (TakeCloseSignal())
    {
        closeRequested = true;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (const NativeWindow* state = StateOf(AsHwnd(handle)); state != nullptr && state->closeRequested)
    {
        closeRequested = true;
    }
    if (pads)
    {
        pads->Poll(FrameInputEvents());
    }
    return !closeRequested;
}

bool Window::NoteDisplayTrouble()
{
    // A Win32 window has no display connection to lose.
    return displayLost;
}

void* Window::GetHandle() const
{
    return handle;
}

Window::Size Window::GetClientSize() const
{
    HWND window = AsHwnd(handle);
    if (window == nullptr)
    {
        return videoStarted ? Size{width, height} : Size{};
    }
    RECT client{};
    if (IsIconic(window) != FALSE || GetClientRect(window, &client) == FALSE)
    {
        return {};
    }
    return Size{client.right - client.left, client.bottom - client.top};
}

bool Window::ShowSurface(const Surface& frame)
{
    HWND window = AsHwnd(handle);
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0)
    {
        return false;
    }
    if (window == nullptr)
    {
        return videoStarted; // headless: there is nothing to show a frame on
    }
    NativeWindow& state = *StateOf(window);
    bool shown = (state.dibWidth == frame.width && state.dibHeight == frame.height) ||
                 MakeDib(state, frame.width, frame.height);
    if (shown)
    {
        GdiFlush(); // GDI may still be reading the DIB from the last blit
        const auto rowBytes = static_cast<std::size_t>(frame.width) * sizeof(std::uint32_t);
        if (frame.pitch == static_cast<std::int32_t>(rowBytes))
        {
            std::memcpy(state.dibPixels, frame.pixels, rowBytes * static_cast<std::size_t>(frame.height));
        }
        else
        {
            for (std::int32_t y = 0; y < frame.height; ++y)
            {
                std::memcpy(state.dibPixels +
                                static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width),
                            frame.Row(y), rowBytes);
            }
        }
        HDC target = GetDC(window);
        shown = target != nullptr &&
                BitBlt(target, 0, 0, frame.width, frame.height, state.memoryDc, 0, 0, SRCCOPY) != FALSE;
        if (target != nullptr)
        {
            ReleaseDC(window, target);
        }
    }
    if (!shown && !showFailureLogged)
    {
        LogError("Could not show the frame in the window: " + SystemErrorText(GetLastError()));
        showFailureLogged = true;
    }
    return shown;
}

} // namespace Marrowvane

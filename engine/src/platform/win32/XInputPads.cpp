// Win32 binding of game controllers through XInput (see XInputPads.h).
#include "platform/win32/XInputPads.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <xinput.h>

#include <algorithm>

namespace Marrowvane
{

namespace
{

// XInput's button bits in the wire's order (docs/protocol.md): A, B, X, Y,
// Back, Guide, Start, left and right stick, left and right shoulder, d-pad
// up, down, left, right.
constexpr std::array<std::uint16_t, 15> kButtonBits = {0x1000, 0x2000, 0x4000, 0x8000, 0x0020,
                                                       0x0400, 0x0010, 0x0040, 0x0080, 0x0100,
                                                       0x0200, 0x0001, 0x0002, 0x0004, 0x0008};

using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
// Set once per process and never unloaded. ReadXInputSlot calls it without checking, so the reader
// is only handed out once this is set.
GetStateFunction getState = nullptr;

// On any result other than ERROR_SUCCESS, an empty slot among others, state is left untouched and
// false is returned.
bool ReadXInputSlot(std::uint32_t slot, XInputPadState& state)
{
    XINPUT_STATE native{};
    if (getState(slot, &native) != ERROR_SUCCESS)
    {
        return false;
    }
    const XINPUT_GAMEPAD& pad = native.Gamepad;
    state = XInputPadState{pad.wButtons, pad.bLeftTrigger, pad.bRightTrigger, pad.sThumbLX,
                           pad.sThumbLY, pad.sThumbRX,     pad.sThumbRY};
    return true;
}

// Sticks -32768..32767, y up; the wire wants -1..1, y down.
float Stick(std::int16_t value)
{
    // -32768 / 32767 is slightly below -1, so the clamp turns it into -1; 32767 gives exactly 1.
    // The caller negates the y axes.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

float Trigger(std::uint8_t value)
{
    // Maps 0..255 onto 0..1, so 255 gives exactly 1.
    return static_cast<float>(value) / 255.0f;
}

} // namespace

XInputSlotReader LoadXInputSlotReader()
{
    // Only the first call loads anything; every later call reuses the same function.
    if (getState == nullptr)
    {
        // The DLLs are tried in order. The first one that has either entry wins; a DLL with
        // neither is freed and the next one is tried.
        for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"})
        {
            if (HMODULE module = LoadLibraryW(name); module != nullptr)
            {
                // Ordinal 100 is XInputGetStateEx, which also reports Guide.
                FARPROC function = GetProcAddress(module, MAKEINTRESOURCEA(100));
                if (function == nullptr)
                {
                    function = GetProcAddress(module, "XInputGetState");
                }
                if (function != nullptr)
                {
                    getState = reinterpret_cast<GetStateFunction>(reinterpret_cast<void*>(function));
                    break;
                }
                FreeLibrary(module);
            }
        }
    }
    // Null when neither DLL could be used, which leaves XInputPads with no pads.
    return getState != nullptr ? ReadXInputSlot : nullptr;
}

void XInputPads::Poll(InputEvents& record)
{
    if (reader == nullptr)
    {
        return;
    }
    // The test comes before the increment, so polls 0, 30, 60 and so on ask every slot. Connected
    // slots are read on every poll.
    const bool askEmpty = polls % kEmptySlotInterval == 0;
    ++polls;
    for (std::uint32_t index = 0; index < kSlots; ++index)
    {
        if (slots[index].connected || askEmpty)
        {
            ReadSlot(index, record);
        }
    }
}

void XInputPads::ReadSlot(std::uint32_t index, InputEvents& record)
{
    Slot& slot = slots[index];
    XInputPadState state;
    if (!reader(index, state))
    {
        // A failed read of a connected slot counts as a disconnect and is recorded once. After
        // that the slot is asked again only on the empty-slot polls.
        if (slot.connected)
        {
            slot.connected = false;
            record.RemovePad(slot.id);
        }
        return;
    }
    if (!slot.connected)
    {
        // A returning pad gets a fresh id even in the same slot. Its buttons start at 0, so
        // buttons already held are reported as PadDown in this same read.
        slot = Slot{true, nextId++, 0};
        record.AddPad(slot.id, "XInput Controller");
    }
    for (std::uint32_t button = 0; button < kButtonBits.size(); ++button)
    {
        const std::uint16_t bit = kButtonBits[button];
        // The XOR finds the bits that changed since the last read. The event carries the index
        // into kButtonBits, not the bit itself.
        if (((slot.buttons ^ state.buttons) & bit) != 0)
        {
            record.AddPadButton((state.buttons & bit) != 0 ? InputEventKind::PadDown : InputEventKind::PadUp,
                                slot.id, button);
        }
    }
    slot.buttons = state.buttons;
    // Unlike buttons, axes are sent on every read whether or not they changed.
    record.SetPadAxes(PadAxes{slot.id, Stick(state.thumbLX), -Stick(state.thumbLY), Stick(state.thumbRX),
                              -Stick(state.thumbRY), Trigger(state.leftTrigger),
                              Trigger(state.rightTrigger)});
}

void XInputPads::RemoveAll(InputEvents& record)
{
    // Ids and nextId stay as they are, so pads found later still get ids never used before.
    for (Slot& slot : slots)
    {
        if (slot.connected)
        {
            slot.connected = false;
            record.RemovePad(slot.id);
        }
    }
}

} // namespace Marrowvane

// Win32 binding of game controllers: XInput pads connected and disconnected,
// their buttons and axes, into the frame's InputEvents, as the SDL binding's
// GameControllers gives them.
//
// Binds to: XInput (xinput1_4.dll, else xinput9_1_0.dll), loaded at run
//   time, so that a system without it runs with no pads instead of failing to
//   start. The hidden XInputGetStateEx (ordinal 100) is used where the DLL
//   has it, for the Guide button.
// Limitations: up to four pads (XInput's slots); what is not an XInput pad
//   (DirectInput-only and HID pads) is not seen. Pad names are "XInput
//   Controller". No rumble. Pads are read also while the window is not
//   focused. An empty slot is asked again only every kEmptySlotInterval
//   polls, since asking an empty slot is slow on Windows.
// Needs: nothing at build time; this header carries no Windows header, and
//   the slot reader can be replaced (tests).
#pragma once

#include "platform/InputEvents.h"

#include <array>
#include <cstdint>

namespace Marrowvane
{

// One XInput slot as read: the XINPUT_GAMEPAD record.
struct XInputPadState
{
    std::uint16_t buttons = 0; // XINPUT_GAMEPAD_* bits
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0; // y up, as XInput gives it
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

// Reads slot 0-3; false when no pad is connected there.
using XInputSlotReader = bool (*)(std::uint32_t slot, XInputPadState& state);

// The reader of the system's XInput DLL; null when there is none.
XInputSlotReader LoadXInputSlotReader();

class XInputPads
{
public:
    static constexpr std::uint32_t kSlots = 4;
    static constexpr std::uint32_t kEmptySlotInterval = 30;

    // With a null reader no pad ever comes.
    explicit XInputPads(XInputSlotReader reader) : reader(reader) {}

    // Reads every slot: records pads added and removed (each pad gets an id
    // never used before in the run), button edges, and the axes.
    void Poll(InputEvents& record);
    // Records the removal of every connected pad.
    void RemoveAll(InputEvents& record);

private:
    struct Slot
    {
        bool connected = false;
        std::int32_t id = 0;
        std::uint16_t buttons = 0;
    };

    void ReadSlot(std::uint32_t index, InputEvents& record);

    XInputSlotReader reader;
    std::array<Slot, kSlots> slots{};
    std::int32_t nextId = 0;
    std::uint32_t polls = 0;
};

} // namespace Marrowvane

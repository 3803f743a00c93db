/*
 * Keeps the one process-wide InputState in a file-local variable that every function here reads or
 * writes. Setters and queries ignore any code past the arrays, so code 300 sets nothing and always
 * reads as up. The Encode functions turn the held entries into decimal indices joined by commas.
 */
#include "platform/InputState.h"

#include <charconv>

namespace Marrowvane
{

namespace
{

InputState state;

template <std::size_t N>
std::string EncodeHeld(const std::array<bool, N>& entries)
{
    std::string text;
    // Four bytes hold any index of these arrays, since 255 takes three; to_chars writes no
    // terminator, so only up to result.ptr is appended.
    char digits[4];
    for (std::size_t i = 0; i < N; ++i)
    {
        if (!entries[i])
        {
            continue;
        }
        if (!text.empty())
        {
            text += ',';
        }
        const auto result = std::to_chars(digits, digits + sizeof digits, i);
        text.append(digits, result.ptr);
    }
    return text;
}

} // namespace

void SetKeyState(std::uint32_t code, bool down)
{
    if (code < state.keys.size())
    {
        state.keys[code] = down;
    }
}

void SetMouseButtonState(std::uint32_t button, bool down)
{
    if (button < state.mouseButtons.size())
    {
        state.mouseButtons[button] = down;
    }
}

void SetMousePosition(std::int32_t x, std::int32_t y)
{
    state.mouseX = x;
    state.mouseY = y;
}

bool IsKeyDown(std::uint32_t code)
{
    return code < state.keys.size() && state.keys[code];
}

bool IsMouseButtonDown(std::uint32_t button)
{
    return button < state.mouseButtons.size() && state.mouseButtons[button];
}

std::int32_t GetMouseX()
{
    return state.mouseX;
}

std::int32_t GetMouseY()
{
    return state.mouseY;
}

std::string EncodePressedKeys()
{
    return EncodeHeld(state.keys);
}

std::string EncodePressedMouseButtons()
{
    return EncodeHeld(state.mouseButtons);
}

void ResetInputStateForTests()
{
    // Assigns a value-initialised struct, which leaves every key and button up and the mouse at
    // 0,0.
    state = InputState{};
}

} // namespace Marrowvane

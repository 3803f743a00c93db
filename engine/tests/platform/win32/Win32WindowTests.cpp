// The Win32 window under Wine with a real X server (Xvfb): creation, the
// title, the exact client size, close requests, input messages posted to the
// window becoming InputState and InputEvents, and presenting read back from
// the window.
#include "platform/InputEvents.h"
#include "platform/InputState.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using Lines = std::vector<std::string>;

// Formats one event as a line. Wheel amounts are multiplied by 100 and truncated, so one notch
// reads 100 and two notches back read -200; all pad kinds fall into one line.
std::string Describe(const InputEvent& event, std::string_view text)
{
    const auto number = [](auto value) { return std::to_string(value); };
    switch (event.kind)
    {
    case InputEventKind::KeyDown: return "KeyDown " + number(event.code);
    case InputEventKind::KeyRepeat: return "KeyRepeat " + number(event.code);
    case InputEventKind::KeyUp: return "KeyUp " + number(event.code);
    case InputEventKind::ButtonDown:
        return "ButtonDown " + number(event.code) + " " + number(event.x) + " " + number(event.y);
    case InputEventKind::ButtonUp:
        return "ButtonUp " + number(event.code) + " " + number(event.x) + " " + number(event.y);
    case InputEventKind::Wheel:
        return "Wheel " + number(static_cast<int>(event.wheelX * 100)) + " " +
               number(static_cast<int>(event.wheelY * 100));
    case InputEventKind::Text: return "Text " + std::string(text);
    case InputEventKind::MouseEnter: return "MouseEnter";
    case InputEventKind::MouseLeave: return "MouseLeave";
    case InputEventKind::FocusGained: return "FocusGained";
    case InputEventKind::FocusLost: return "FocusLost";
    case InputEventKind::Resize: return "Resize " + number(event.x) + " " + number(event.y);
    default: return "pad event";
    }
}

// The frame's events, without the pointer's comings and goings, which
// follow where the X server's real pointer happens to be.
Lines InputLines(bool withPointer = false)
{
    Lines lines;
    // Reads the global per-frame record that the window's message handling fills; it is not
    // cleared here, so callers clear it.
    for (const InputEvent& event : FrameInputEvents().Events())
    {
        if (withPointer ||
            (event.kind != InputEventKind::MouseEnter && event.kind != InputEventKind::MouseLeave))
        {
            lines.push_back(Describe(event, FrameInputEvents().TextOf(event)));
        }
    }
    return lines;
}

// Bit 30 of a key message's lParam marks the key as already down, which the window reports as
// KeyRepeat; bit 29 marks Alt as held, which turns F4 into a close request.
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kAltBit = LPARAM{1} << 29;

// Packs client coordinates the way mouse messages carry them: x in the low 16 bits and y in the
// next 16, each cut to 16 bits so negatives survive as two's complement. For example, Point(-1,
// -2) gives 0xFFFEFFFF.
LPARAM Point(int x, int y)
{
    return static_cast<LPARAM>(static_cast<std::uint16_t>(x) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}

class Win32WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Input state is process-wide, so it is reset before the window exists and again in
        // TearDown, keeping one test's held keys out of the next.
        ResetInputStateForTests();
        ASSERT_TRUE(window.Create(320, 240, "Marrowvane test"));
        hwnd = static_cast<HWND>(window.GetHandle());
        ASSERT_NE(hwnd, nullptr);
        window.PumpMessages(); // what creation queued
        // Creation's own events are dropped so each test sees only what it posts.
        FrameInputEvents().ClearEvents();
    }
    void TearDown() override
    {
        ResetInputStateForTests();
        FrameInputEvents().ClearEvents();
    }

    void Post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // PostMessageW only queues the message; nothing reaches the window until Pump runs
        // PumpMessages.
        ASSERT_NE(PostMessageW(hwnd, message, wParam, lParam), FALSE);
    }

    // Pumps, collects and clears, so every call returns only the events from messages posted since
    // the last call.
    Lines Pump(bool withPointer = false)
    {
        window.PumpMessages();
        Lines lines = InputLines(withPointer);
        FrameInputEvents().ClearEvents();
        return lines;
    }

    Window window;
    HWND hwnd = nullptr;
};

TEST_F(Win32WindowTest, ClassTitleAndExactClientSize)
{
    wchar_t className[64] = {};
    GetClassNameW(hwnd, className, 64);
    EXPECT_STREQ(className, L"MarrowvaneWindow");
    RECT client{};
    ASSERT_NE(GetClientRect(hwnd, &client), FALSE);
    // The client area, not the outer frame, must equal the size asked for.
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    EXPECT_EQ(window.GetClientSize().width, 320);
    EXPECT_EQ(window.GetClientSize().height, 240);
    EXPECT_NE(IsWindowVisible(hwnd), FALSE);
}

TEST(Win32Window, TitlesAreUtf8AndSizesExactForEveryCase)
{
    struct Case
    {
        std::string title;
        std::wstring shown;
        int width;
        int height;
    };
    // A plain title, multi-byte UTF-8 that must convert to the given wide text, and an invalid
    // byte that must become U+FFFD; the 1x1 case checks the smallest client area.
    const std::vector<Case> cases = {
        {"Marrowvane", L"Marrowvane", 1280, 720},
        {"Caf\xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x8E\xAE", L"Caf\u00E9 \u6F22 \U0001F3AE", 64, 48},
        {"bad \xFF byte", L"bad \uFFFD byte", 1, 1},
    };
    for (const Case& test : cases)
    {
        // A fresh Window per case, destroyed at the end of each iteration; with no fixture, input
        // state is not reset here.
        Window window;
        ASSERT_TRUE(window.Create(test.width, test.height, test.title)) << test.title;
        const HWND hwnd = static_cast<HWND>(window.GetHandle());
        wchar_t title[128] = {};
        GetWindowTextW(hwnd, title, 128);
        EXPECT_EQ(std::wstring(title), test.shown) << test.title;
        RECT client{};
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, test.width) << test.title;
        EXPECT_EQ(client.bottom, test.height) << test.title;
    }
}

TEST_F(Win32WindowTest, CloseRequestEndsThePumpAndLeavesTheWindowOpen)
{
    // A pump with no close request returns true. After WM_CLOSE it returns false and keeps
    // returning false, while the window itself stays alive.
    EXPECT_TRUE(window.PumpMessages());
    Post(WM_CLOSE, 0, 0);
    EXPECT_FALSE(window.PumpMessages());
    EXPECT_FALSE(window.PumpMessages());
    EXPECT_NE(IsWindow(hwnd), FALSE);
}

TEST_F(Win32WindowTest, AltF4IsACloseRequest)
{
    // An F4 system key with the Alt bit set makes the next pump return false, just as WM_CLOSE
    // does.
    Post(WM_SYSKEYDOWN, VK_F4, kAltBit);
    EXPECT_FALSE(window.PumpMessages());
}

TEST_F(Win32WindowTest, KeyMessagesBecomeHeldKeysAndEvents)
{
    struct Case
    {
        const char* what;
        UINT message;
        WPARAM key;
        LPARAM lParam;
        Lines expected;
        bool heldAfter;
    };
    // Cases run in order on one window, so later ones rely on earlier state: A is held after its
    // down and repeat and released by its up. Keys pressed under Alt give no event and are not
    // held, yet a release under Alt still reports KeyUp. VK_PROCESSKEY gives nothing at all.
    const std::vector<Case> cases = {
        {"A down", WM_KEYDOWN, 'A', 0, {"KeyDown 65"}, true},
        {"A repeats", WM_KEYDOWN, 'A', kRepeatBit, {"KeyRepeat 65"}, true},
        {"A up", WM_KEYUP, 'A', 0, {"KeyUp 65"}, false},
        {"shift", WM_KEYDOWN, VK_SHIFT, 0, {"KeyDown 16"}, true},
        {"keypad enter", WM_KEYDOWN, VK_RETURN, LPARAM{1} << 24, {"KeyDown 13"}, true},
        {"F10 alone", WM_SYSKEYDOWN, VK_F10, 0, {"KeyDown 121"}, true},
        {"F10 up", WM_SYSKEYUP, VK_F10, 0, {"KeyUp 121"}, false},
        {"Alt", WM_SYSKEYDOWN, VK_MENU, kAltBit, {}, false},
        {"X with Alt", WM_SYSKEYDOWN, 'X', kAltBit, {}, false},
        {"X released under Alt", WM_SYSKEYUP, 'X', kAltBit, {"KeyUp 88"}, false},
        {"input method", WM_KEYDOWN, VK_PROCESSKEY, 0, {}, false},
    };
    for (const Case& test : cases)
    {
        Post(test.message, test.key, test.lParam);
        EXPECT_EQ(Pump(), test.expected) << test.what;
        // For the input-method case the held check looks at code 0 instead of VK_PROCESSKEY.
        const auto code = static_cast<std::uint32_t>(test.key == VK_PROCESSKEY ? 0 : test.key);
        EXPECT_EQ(IsKeyDown(code), test.heldAfter) << test.what;
    }
}

TEST_F(Win32WindowTest, TypedTextOnlyWhileTextInputIsOn)
{
    // Before SetTextInput(true), WM_CHAR produces no Text event.
    Post(WM_CHAR, 'a', 0);
    EXPECT_EQ(Pump(), Lines{});
    window.SetTextInput(true);
    Post(WM_CHAR, 'a', 0);
    Post(WM_CHAR, 0xE9, 0);
    Post(WM_CHAR, 0xD83C, 0); // U+1F3AE in two halves
    Post(WM_CHAR, 0xDFAE, 0);
    Post(WM_CHAR, '\b', 0); // a control character is no text
    // Each Text event carries UTF-8. The two halves combine into one four-byte event, and the
    // control character posted last adds none.
    EXPECT_EQ(Pump(), (Lines{"Text a", "Text \xC3\xA9", "Text \xF0\x9F\x8E\xAE"}));
}

TEST_F(Win32WindowTest, MouseMessagesBecomePositionButtonsAndWheel)
{
    // The move sets the position but adds no line once pointer events are filtered. Each button
    // down carries its own message's point.
    Post(WM_MOUSEMOVE, 0, Point(10, 20));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Point(11, 21));
    Post(WM_RBUTTONDOWN, MK_RBUTTON, Point(12, 22));
    Post(WM_MBUTTONDOWN, MK_MBUTTON, Point(13, 23));
    // WHEEL_DELTA in the high word reads as a vertical 1.0, and -2 * WHEEL_DELTA on the horizontal
    // wheel reads -2.0; Describe shows both times 100.
    Post(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), Point(0, 0));
    Post(WM_MOUSEHWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), Point(0, 0));
    EXPECT_EQ(Pump(), (Lines{"ButtonDown 0 11 21", "ButtonDown 1 12 22", "ButtonDown 2 13 23", "Wheel 0 100",
                             "Wheel -200 0"}));
    EXPECT_TRUE(IsMouseButtonDown(0) && IsMouseButtonDown(1) && IsMouseButtonDown(2));
    Post(WM_LBUTTONUP, 0, Point(-1, -2)); // outside the window, held by the capture
    Post(WM_RBUTTONUP, 0, Point(1, 2));
    Post(WM_MBUTTONUP, 0, Point(3, 4));
    EXPECT_EQ(Pump(), (Lines{"ButtonUp 0 -1 -2", "ButtonUp 1 1 2", "ButtonUp 2 3 4"}));
    EXPECT_FALSE(IsMouseButtonDown(0) || IsMouseButtonDown(1) || IsMouseButtonDown(2));
    // The position follows the last mouse message, which is the middle-button up at (3, 4).
    EXPECT_EQ(GetMouseX(), 3);
    EXPECT_EQ(GetMouseY(), 4);
}

TEST_F(Win32WindowTest, PointerEntersOnItsFirstMoveAndLeaves)
{
    Post(WM_MOUSEMOVE, 0, Point(5, 5));
    // Pointer events are kept here. Only the first and last lines are checked, because the rest
    // depends on the real pointer.
    const Lines entered = Pump(true);
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.front(), "MouseEnter");
    Post(WM_MOUSELEAVE, 0, 0);
    const Lines left = Pump(true);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.back(), "MouseLeave");
}

TEST_F(Win32WindowTest, LosingFocusReleasesWhatIsHeld)
{
    Post(WM_KEYDOWN, 'W', 0);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, Point(7, 8));
    Pump();
    // SendMessageW runs the handler at once, so the events are in the frame record without a pump.
    // Losing focus releases each held key and button, with the button up at its last point, and
    // then reports FocusLost.
    SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(InputLines(), (Lines{"KeyUp 87", "ButtonUp 0 7 8", "FocusLost"}));
    EXPECT_FALSE(IsKeyDown('W'));
    EXPECT_FALSE(IsMouseButtonDown(0));
    FrameInputEvents().ClearEvents();
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    // Gaining focus adds only FocusGained; nothing is pressed again.
    EXPECT_EQ(InputLines(), Lines{"FocusGained"});
}

TEST_F(Win32WindowTest, ResizingReportsTheNewClientSize)
{
    RECT outer{0, 0, 200, 100};
    // The outer rect is grown from the wanted client size with WS_OVERLAPPEDWINDOW and no menu, so
    // the client after SetWindowPos should be 200x100.
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    ASSERT_NE(SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                           SWP_NOMOVE | SWP_NOZORDER),
              FALSE);
    // After pumping, the frame holds one Resize event with the new client size.
    EXPECT_EQ(Pump(), Lines{"Resize 200 100"});
    EXPECT_EQ(window.GetClientSize().width, 200);
    EXPECT_EQ(window.GetClientSize().height, 100);
}

// What the window shows, read back through GDI as 0x00RRGGBB words.
std::vector<std::uint32_t> ReadClient(HWND hwnd, int width, int height)
{
    // One word per pixel, with rows top to bottom and no padding.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    HDC windowDc = GetDC(hwnd);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    // The window is copied into a compatible bitmap first, because GetDIBits reads a bitmap; the
    // bitmap is deselected again before GetDIBits reads it.
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
    HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    SelectObject(memoryDc, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, so row 0 of pixels is the window's top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memoryDc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(hwnd, windowDc);
    for (std::uint32_t& pixel : pixels)
    {
        // The top byte is masked off so comparisons ignore whatever GDI leaves there.
        pixel &= 0xFFFFFF;
    }
    return pixels;
}

TEST_F(Win32WindowTest, PresentedFrameReadsBackPixelForPixel)
{
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    // Every channel value in some pixel, and an alpha byte that must not matter.
    std::vector<std::uint32_t> frame(kWidth * kHeight);
    // Alpha cycles 0x00, 0x40, 0x80 with x % 3. For example, pixel (1, 2) is 0x40010603: alpha
    // 0x40, red 1, green 6, blue 3.
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const auto r = static_cast<std::uint32_t>(x & 0xFF);
            const auto g = static_cast<std::uint32_t>((y * 3) & 0xFF);
            const auto b = static_cast<std::uint32_t>((x + y) & 0xFF);
            frame[static_cast<std::size_t>(y * kWidth + x)] =
                (static_cast<std::uint32_t>(x % 3) * 0x40u << 24) | (r << 16) | (g << 8) | b;
        }
    }
    const Surface surface{kWidth, kHeight, kWidth * 4, frame.data()};
    ASSERT_TRUE(window.ShowSurface(surface));
    // GdiFlush makes any batched GDI drawing finish before the read-back.
    GdiFlush();
    const std::vector<std::uint32_t> shown = ReadClient(hwnd, kWidth, kHeight);
    std::size_t different = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
    {
        // Alpha is dropped from the expected word too, so only color counts; on failure the first
        // pixel is shown as a sample.
        different += shown[i] != (frame[i] & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_EQ(different, 0u) << "first pixel shown " << std::hex << shown[0] << " for " << frame[0];
}

TEST_F(Win32WindowTest, AnOddPitchAndASmallerFrameAreShownAtTheTopLeft)
{
    // A 3x2 frame in rows of 4 words: the fourth word of each row is not
    // part of the picture.
    std::vector<std::uint32_t> frame = {0x112233, 0x445566, 0x778899, 0xDEADBEEF,
                                        0xAABBCC, 0xDDEEFF, 0x010203, 0xDEADBEEF};
    // A pitch of 16 bytes is four words, so the fourth word of each row is skipped. Only the 3x2
    // top-left corner is read back.
    ASSERT_TRUE(window.ShowSurface(Surface{3, 2, 16, frame.data()}));
    const std::vector<std::uint32_t> shown = ReadClient(hwnd, 3, 2);
    EXPECT_EQ(shown,
              (std::vector<std::uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}));
}

} // namespace
} // namespace Marrowvane

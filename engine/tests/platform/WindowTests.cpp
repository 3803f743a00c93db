/*
 * Tests for the SDL-backed Window. They cover creation, client size, UTF-8 titles, quit, close and
 * signal handling, and how pumped SDL events reach the shared input state (held keys, buttons,
 * mouse position) and the frame's event record. Events are made up with SDL_PushEvent, addressed
 * by window id, and PumpMessages drains them. The fixture resets the shared input state and clears
 * the frame's events in both SetUp and TearDown. Recorded events are compared as the wire lines
 * that AppendInputEventLine writes. Video-driver tests run in death-test child processes because
 * they change the environment.
 */
#include "platform/InputEvents.h"
#include "platform/InputState.h"
#include "platform/Window.h"
#include "script/ScriptProtocol.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

// The tests read the opaque handle as the SDL window so they can query and drive SDL directly.
SDL_Window* SdlWindow(const Window& window)
{
    return static_cast<SDL_Window*>(window.GetHandle());
}

using Lines = std::vector<std::string>;

// The frame's keyboard, mouse and window events as the wire writes them,
// which is how they read best.
Lines InputLines()
{
    Lines lines;
    for (const InputEvent& event : FrameInputEvents().Events())
    {
        // Each event starts from an empty string, so AppendInputEventLine yields exactly one entry
        // per event.
        std::string line;
        AppendInputEventLine(line, event, FrameInputEvents().TextOf(event));
        lines.push_back(line);
    }
    return lines;
}

// A window on SDL's offscreen driver (set by the test environment), with the
// input state and the frame's events cleared around each test.
class WindowTest : public ::testing::Test
{
protected:
    // Input state and FrameInputEvents are shared by all tests. Without the reset, keys held or
    // events left by an earlier test would leak into this one.
    void SetUp() override
    {
        ResetInputStateForTests();
        ASSERT_TRUE(window.Create(320, 240, "Marrowvane test"));
        windowId = SDL_GetWindowID(SdlWindow(window));
        // The pump and clear must come after Create. Otherwise events queued by window creation
        // would show up in each test's expected lines.
        window.PumpMessages(); // whatever SDL queued on creation
        FrameInputEvents().ClearEvents();
    }
    // Resets again so that tests outside this fixture also start with nothing held.
    void TearDown() override
    {
        ResetInputStateForTests();
        FrameInputEvents().ClearEvents();
    }

    // The pressed state is taken from the type. A nonzero repeat marks an auto-repeat down.
    void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                 Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.key.type = type;
        event.key.windowID = windowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        // An ASSERT in a helper only returns from the helper. A failed push is reported, but the
        // test body keeps running.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushButton(Uint32 type, Uint8 button, Sint32 x = 3, Sint32 y = 4)
    {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = windowId;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushMotion(Sint32 x, Sint32 y, Uint32 toWindow)
    {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = toWindow;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushWindowEvent(Uint8 what, Uint32 toWindow, Sint32 data1 = 0, Sint32 data2 = 0)
    {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = toWindow;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushWheel(float x, float y, Uint32 direction)
    {
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId;
        event.wheel.x = 99; // whole notches: the precise values win
        event.wheel.y = 99;
        event.wheel.preciseX = x;
        event.wheel.preciseY = y;
        event.wheel.direction = direction;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void PushText(const char* text, Uint32 toWindow)
    {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = toWindow;
        // The event is zero-initialized and at most size minus one bytes are copied, so the text
        // always ends in a NUL.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    Window window;
    // Taken from the window made in SetUp. Events meant for another window use windowId + 1000,
    // which differs from this id.
    Uint32 windowId = 0;
};

// A Window that was never created has no handle and a 0 by 0 size. Its pump reports keep running,
// and it refuses a 1 by 1 surface with a 4-byte pitch.
TEST(WindowBeforeCreateTest, HasNothingAndPumpsQuietly)
{
    Window window;
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetClientSize().width, 0);
    EXPECT_EQ(window.GetClientSize().height, 0);
    EXPECT_TRUE(window.PumpMessages());
    std::uint32_t pixel = 0;
    EXPECT_FALSE(window.ShowSurface(Surface{1, 1, 4, &pixel}));
}

TEST_F(WindowTest, ClientAreaHasTheAskedSizeAndTheWindowIsVisibleAndResizable)
{
    Window large;
    ASSERT_TRUE(large.Create(1280, 720, "Large"));
    EXPECT_EQ(large.GetClientSize().width, 1280);
    EXPECT_EQ(large.GetClientSize().height, 720);
    const Uint32 flags = SDL_GetWindowFlags(SdlWindow(large));
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
}

// The new size is only seen after the pump has handled the resize events.
TEST_F(WindowTest, ClientSizeFollowsAResize)
{
    SDL_SetWindowSize(SdlWindow(window), 200, 100);
    window.PumpMessages();
    EXPECT_EQ(window.GetClientSize().width, 200);
    EXPECT_EQ(window.GetClientSize().height, 100);
}

TEST_F(WindowTest, TitleIsShownAsUtf8)
{
    Window titled;
    const std::string title = "Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x8E\xAE"; // Café ☕ 🎮
    ASSERT_TRUE(titled.Create(64, 64, title));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(SdlWindow(titled))), title);
}

// 0xFF is not valid UTF-8. It must show as U+FFFD (EF BF BD), with the bytes around it kept.
TEST_F(WindowTest, MalformedTitleBytesBecomeReplacementCharacters)
{
    Window titled;
    ASSERT_TRUE(titled.Create(64, 64,
                              "A\xFF"
                              "B"));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(SdlWindow(titled))), "A\xEF\xBF\xBD"
                                                                  "B");
}

// Once a quit has been seen, every later pump returns false, even with no new quit.
TEST_F(WindowTest, PushedQuitEndsThePumpForGood)
{
    EXPECT_TRUE(window.PumpMessages());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(window.PumpMessages());
    EXPECT_FALSE(window.PumpMessages());
    // The window stays until the Window is destroyed.
    EXPECT_NE(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetClientSize().width, 320);
}

// A close for a different window id is ignored. Only a close for this window ends the pump.
TEST_F(WindowTest, CloseOfThisWindowEndsThePumpAnotherWindowsDoesNot)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, windowId + 1000);
    EXPECT_TRUE(window.PumpMessages());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, windowId);
    EXPECT_FALSE(window.PumpMessages());
}

// A new window is made for each signal. The raise must return and be seen by the next pump as a
// request to close.
TEST_F(WindowTest, TerminationSignalsArriveAsCloseRequests)
{
    for (const int signal : {SIGTERM, SIGINT})
    {
        Window signalled;
        ASSERT_TRUE(signalled.Create(32, 32, "Signals"));
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_FALSE(signalled.PumpMessages()) << "signal " << signal;
    }
}

TEST_F(WindowTest, KeysReachTheInputStateWithTheirCodes)
{
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    PushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1);
    PushKey(SDL_KEYDOWN, SDLK_KP_5, SDL_SCANCODE_KP_5);
    EXPECT_TRUE(window.PumpMessages());
    // Codes come out ascending, not in press order: a 65, LEFT 37, F1 112 and keypad 5 101 give
    // "37,65,101,112".
    EXPECT_EQ(EncodePressedKeys(), "37,65,101,112");
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDLK_KP_5, SDL_SCANCODE_KP_5);
    window.PumpMessages();
    // Releasing a (65) and keypad 5 (101) leaves "37,112".
    EXPECT_EQ(EncodePressedKeys(), "37,112");
}

// Repeated downs add no copies of the key, so a single up empties the set.
TEST_F(WindowTest, AutoRepeatChangesNothingAndOneReleaseClears)
{
    PushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 1);
    PushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 1);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedKeys(), "32");
    PushKey(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedKeys(), "");
}

// Any key pressed with an alt modifier is skipped, and alt itself (18) is never held.
TEST_F(WindowTest, AltAndKeysPressedWhileAltIsHeldAreNotRecorded)
{
    PushKey(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT);
    PushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_RALT);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedKeys(), "");
    EXPECT_FALSE(IsKeyDown(18));
    // Shift and control are ordinary keys.
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    // Ctrl in the modifiers does not block it: shift gives 16 and y gives 89.
    PushKey(SDL_KEYDOWN, SDLK_y, SDL_SCANCODE_Y, KMOD_LSHIFT | KMOD_LCTRL);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedKeys(), "16,89");
}

// The up arrives with KMOD_LALT set, yet it still releases d (68).
TEST_F(WindowTest, AReleaseWhileAltIsHeldStillClearsTheKey)
{
    PushKey(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D);
    window.PumpMessages();
    ASSERT_TRUE(IsKeyDown(68));
    PushKey(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_d, SDL_SCANCODE_D, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT);
    window.PumpMessages();
    EXPECT_FALSE(IsKeyDown(68));
    EXPECT_EQ(EncodePressedKeys(), "");
}

TEST_F(WindowTest, KeysWithoutCodeAreIgnored)
{
    PushKey(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN);
    PushKey(SDL_KEYDOWN, SDLK_POWER, SDL_SCANCODE_POWER);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedKeys(), "");
}

// Positions are not clamped to the client area, so negative values pass through.
TEST_F(WindowTest, MouseMotionSetsTheClientPosition)
{
    PushMotion(17, 230, windowId);
    window.PumpMessages();
    EXPECT_EQ(GetMouseX(), 17);
    EXPECT_EQ(GetMouseY(), 230);
    PushMotion(-1, -20, windowId); // dragged past the left and top edges
    window.PumpMessages();
    EXPECT_EQ(GetMouseX(), -1);
    EXPECT_EQ(GetMouseY(), -20);
}

TEST_F(WindowTest, LeftRightAndMiddleButtonsAreZeroOneTwo)
{
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedMouseButtons(), "0,2");
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    // Right goes down while left and middle are released in the same frame, leaving only right
    // (1).
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedMouseButtons(), "1");
}

// X1 and X2 have no engine button. A button event's coordinates do not move the mouse position,
// which stays at 0 after the reset.
TEST_F(WindowTest, ExtraButtonsAndTheButtonsPositionAreNotRecorded)
{
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 50, 60);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 50, 60);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedMouseButtons(), "");
    EXPECT_EQ(GetMouseX(), 0);
    EXPECT_EQ(GetMouseY(), 0);
}

// Both the key and the motion carry another window's id, so neither changes the held keys or the
// mouse.
TEST_F(WindowTest, InputMeantForAnotherWindowIsSkipped)
{
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.windowID = windowId + 1000;
    event.key.keysym.sym = SDLK_a;
    event.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    PushMotion(5, 5, windowId + 1000);
    window.PumpMessages();
    EXPECT_EQ(EncodePressedKeys(), "");
    EXPECT_EQ(GetMouseX(), 0);
}

// Calling Create again on a live Window gives it the new size and title.
TEST_F(WindowTest, ASecondWindowAndASecondCreateBothWork)
{
    Window second;
    ASSERT_TRUE(second.Create(100, 50, "Second"));
    EXPECT_NE(second.GetHandle(), window.GetHandle());
    ASSERT_TRUE(second.Create(60, 40, "Second again"));
    EXPECT_EQ(second.GetClientSize().width, 60);
    EXPECT_EQ(second.GetClientSize().height, 40);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(SdlWindow(second))), "Second again");
}

// A width of 100000 cannot be made. Stderr must start with the error prefix.
TEST_F(WindowTest, AWindowThatCannotBeMadeLogsSdlsReason)
{
    Window tooLarge;
    ::testing::internal::CaptureStderr();
    const bool created = tooLarge.Create(100000, 100, "Too large");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(created);
    EXPECT_EQ(tooLarge.GetHandle(), nullptr);
    EXPECT_EQ(logged.rfind("[Error] Failed to create window: ", 0), 0u) << logged;
    // Longer than the prefix plus a newline, so SDL's reason after the prefix is not empty.
    EXPECT_GT(logged.size(), std::string("[Error] Failed to create window: \n").size()) << logged;
}

TEST_F(WindowTest, ShowSurfaceCopiesTheFrameIntoTheWindowSurface)
{
    // Pixel i is opaque with colour i * 0x010203, in a 4 by 3 frame with a 16-byte pitch (4 pixels
    // of 4 bytes).
    std::uint32_t pixels[4 * 3];
    for (std::uint32_t i = 0; i < 12; ++i)
    {
        pixels[i] = 0xFF000000u | (i * 0x010203u);
    }
    ASSERT_TRUE(window.ShowSurface(Surface{4, 3, 16, pixels}));
    SDL_Surface* screen = SDL_GetWindowSurface(SdlWindow(window));
    ASSERT_NE(screen, nullptr);
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // Rows are stepped by the window surface's own pitch, which may be wider than 4
            // pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch);
            // Only the low 24 bits are compared, so whatever alpha the window surface stores does
            // not matter.
            EXPECT_EQ(row[x] & 0xFFFFFFu, pixels[y * 4 + x] & 0xFFFFFFu) << x << "," << y;
        }
    }
}

TEST_F(WindowTest, KeyAndButtonEventsAreRecordedInOrderAndATapShowsBothEdges)
{
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20);
    PushMotion(40, 50, windowId);
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 1);
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 11, 21);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 11, 21); // no engine button
    PushKey(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN);
    window.PumpMessages();
    // Motion, the X1 button and the unknown key add no line. The repeat appears as KEY_REPEAT.
    // Button lines carry the engine button and then the event's x and y.
    EXPECT_EQ(InputLines(), (Lines{"KEY_DOWN|65", "BUTTON_DOWN|1|10|20", "KEY_REPEAT|65", "KEY_UP|65",
                                   "BUTTON_UP|1|11|21"}));
    // Held state sees only where the frame ended.
    EXPECT_EQ(EncodePressedKeys(), "");
    EXPECT_EQ(EncodePressedMouseButtons(), "");
}

TEST_F(WindowTest, EventsStayUntilClearedAndPumpsAddToThem)
{
    PushKey(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B);
    window.PumpMessages();
    PushKey(SDL_KEYUP, SDLK_b, SDL_SCANCODE_B);
    window.PumpMessages();
    // A second pump appends to the same record until ClearEvents empties it.
    EXPECT_EQ(InputLines(), (Lines{"KEY_DOWN|66", "KEY_UP|66"}));
    FrameInputEvents().ClearEvents();
    window.PumpMessages();
    EXPECT_EQ(InputLines(), Lines{});
}

TEST_F(WindowTest, KeysWithAltAreNotReportedButEveryReleaseIs)
{
    PushKey(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
    PushKey(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, 1);
    PushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT);
    window.PumpMessages();
    // Traced in order: q down is kept (81); alt down, the q repeat and F4 down are dropped because
    // alt is in their modifiers; F4 up (115) is still reported although its down was not; then q
    // up and alt up (18).
    EXPECT_EQ(InputLines(), (Lines{"KEY_DOWN|81", "KEY_UP|115", "KEY_UP|81", "KEY_UP|18"}));
    EXPECT_EQ(EncodePressedKeys(), "");
}

TEST_F(WindowTest, FocusLossReleasesEverythingHeldBeforeItIsReported)
{
    PushMotion(7, 8, windowId);
    PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 7, 8);
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, windowId);
    window.PumpMessages();
    // On focus loss, held keys are released first (37, 65), then buttons by engine index (0, then
    // 2, although middle went down first), each at 7,8. FOCUS_LOST comes last.
    EXPECT_EQ(InputLines(),
              (Lines{"KEY_DOWN|37", "BUTTON_DOWN|2|7|8", "KEY_DOWN|65", "BUTTON_DOWN|0|7|8", "KEY_UP|37",
                     "KEY_UP|65", "BUTTON_UP|0|7|8", "BUTTON_UP|2|7|8", "FOCUS_LOST"}));
    // Whatever the host speaks, nothing stays held.
    EXPECT_EQ(EncodePressedKeys(), "");
    EXPECT_EQ(EncodePressedMouseButtons(), "");

    FrameInputEvents().ClearEvents();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, windowId);
    window.PumpMessages();
    EXPECT_EQ(InputLines(), Lines{"FOCUS_LOST"}) << "nothing held, nothing released";
}

TEST_F(WindowTest, WheelTurnsAreNotchesWithYAwayFromTheUser)
{
    PushWheel(0.0f, 1.0f, SDL_MOUSEWHEEL_NORMAL);
    PushWheel(0.5f, -1.5f, SDL_MOUSEWHEEL_NORMAL);
    PushWheel(2.0f, 0.25f, SDL_MOUSEWHEEL_FLIPPED); // natural scrolling
    window.PumpMessages();
    // Flipped wheels negate both axes: 2, 0.25 becomes -2, -0.25. Values print in their shortest
    // form, such as 1 and 0.5.
    EXPECT_EQ(InputLines(), (Lines{"WHEEL|0|1", "WHEEL|0.5|-1.5", "WHEEL|-2|-0.25"}));
}

TEST_F(WindowTest, TypedTextArrivesWithoutControlCharacters)
{
    PushText("h\xC3\xA9llo", windowId);
    PushText("a\tb\r\n\x7F\xC2\x85"
             "c",
             windowId);
    PushText("\b", windowId);             // nothing left: no event
    PushText("\xE2\x98\x95|x", windowId); // a bar is text too
    PushText("elsewhere", windowId + 1000);
    window.PumpMessages();
    // Control characters are stripped as in InputEvents, and "\b" alone leaves no line. The bar
    // stays inside the text. Text for another window id is skipped.
    EXPECT_EQ(InputLines(), (Lines{"TEXT|h\xC3\xA9llo", "TEXT|abc", "TEXT|\xE2\x98\x95|x"}));
}

TEST_F(WindowTest, PointerFocusAndSizeOfThisWindowAreReported)
{
    PushWindowEvent(SDL_WINDOWEVENT_ENTER, windowId);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, windowId);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE, windowId + 1000);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE, windowId);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, windowId, 640, 480);
    PushWindowEvent(SDL_WINDOWEVENT_RESIZED, windowId, 640, 480); // the same change, told twice by SDL
    window.PumpMessages();
    // The LEAVE for the other id is dropped. SIZE_CHANGED and RESIZED for one change give a single
    // RESIZE line.
    EXPECT_EQ(InputLines(), (Lines{"MOUSE_ENTER", "FOCUS_GAINED", "MOUSE_LEAVE", "RESIZE|640|480"}));

    FrameInputEvents().ClearEvents();
    // A real resize through SDL also produces exactly one RESIZE line.
    SDL_SetWindowSize(SdlWindow(window), 200, 100);
    window.PumpMessages();
    EXPECT_EQ(InputLines(), Lines{"RESIZE|200|100"});
}

TEST_F(WindowTest, TextInputIsOffUntilAsked)
{
    // The window from SetUp has text input off until SetTextInput(true) is called.
    EXPECT_FALSE(SDL_IsTextInputActive());
    window.SetTextInput(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    window.SetTextInput(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(WindowDriverTest, RequestHeadlessWinsOverTheEnvironment)
{
    // EXPECT_EXIT runs the block in a child process, so the changed environment and
    // RequestHeadless do not reach other tests. Even with x11 asked for and DISPLAY unset, Create
    // must succeed on the offscreen driver, and exit code 0 reports that.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("DISPLAY");
            Window::RequestHeadless();
            Window window;
            const bool created = window.Create(64, 48, "Headless");
            const char* driver = SDL_GetCurrentVideoDriver();
            std::exit(created && driver != nullptr && std::strcmp(driver, "offscreen") == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WindowDriverTest, AVideoSystemThatCannotStartLogsSdlsReason)
{
    // With an unknown driver Create must fail, giving exit code 0. Stderr must hold the error
    // prefix followed by at least one character of reason.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            Window window;
            std::exit(window.Create(64, 48, "No driver") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "\\[Error\\] Failed to create window: .+");
}

} // namespace
} // namespace Marrowvane

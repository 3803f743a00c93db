// Pads without hardware: SDL's virtual joystick, of the game-controller type
// so that SDL gives it a mapping, read through the window's pump.
#include "platform/InputEvents.h"
#include "platform/Window.h"
#include "script/ScriptProtocol.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Marrowvane
{
namespace
{

using Lines = std::vector<std::string>;

// Renders the frame's input record as protocol lines: first each pad event in order, then one PAD
// line of axes for each pad still present, which is the form every expectation below is written
// in.
Lines PadLines()
{
    Lines lines;
    const InputEvents& record = FrameInputEvents();
    for (const InputEvent& event : record.PadEvents())
    {
        std::string line;
        // The record supplies each event's text; for PAD_ADDED the line carries the pad's name
        // after its id.
        AppendInputEventLine(line, event, record.TextOf(event));
        lines.push_back(line);
    }
    for (const PadAxes& axes : record.Pads())
    {
        std::string line;
        AppendPadLine(line, axes);
        lines.push_back(line);
    }
    return lines;
}

class GameControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL holds back pad input while no window has the keyboard focus,
        // and an offscreen window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The first pump and ClearEvents drop whatever arrived at start-up, so each test begins
        // with an empty record.
        ASSERT_TRUE(window.Create(64, 48, "Pads"));
        window.PumpMessages();
        FrameInputEvents().ClearEvents();
    }
    void TearDown() override
    {
        // Detach erases the pad from attached, so repeatedly taking back() detaches every pad
        // left, newest first.
        while (!attached.empty())
        {
            Detach(attached.back());
        }
        // Pumping after the detaches lets the removals be handled before clearing, so no pad
        // carries into the next test.
        window.PumpMessages();
        FrameInputEvents().ClearEvents();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    // Attaches a pad with every button and axis; returns its joystick, open
    // for setting its state until Detach.
    SDL_Joystick* Attach(const char* name)
    {
        SDL_VirtualJoystickDesc description{};
        // SDL rejects a description without this version; the game-controller type with every
        // standard axis and button gets a mapping.
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = name;
        // The device index is only valid now; the opened joystick is what the test sets buttons
        // and axes on.
        const int index = SDL_JoystickAttachVirtualEx(&description);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        attached.push_back(joystick);
        return joystick;
    }

    void Detach(SDL_Joystick* joystick)
    {
        // Device indices move as pads come and go; the instance id stays.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        // Detaching needs a current device index, so the pad is found again by its instance id
        // after closing.
        SDL_JoystickClose(joystick);
        std::erase(attached, joystick);
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
        {
            if (SDL_JoystickGetDeviceInstanceID(index) == id)
            {
                ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
                return;
            }
        }
        // Reached only when no current device has this id, for example a pad detached twice.
        FAIL() << "pad " << id << " is not attached";
    }

    Window window;
    std::vector<SDL_Joystick*> attached;
};

TEST_F(GameControllersTest, APadIsAddedPressedMovedAndRemoved)
{
    SDL_Joystick* joystick = Attach("Virtual Pad");
    const std::string id = std::to_string(SDL_JoystickInstanceID(joystick));
    window.PumpMessages();
    // Six axis values, all zero at rest.
    const std::string rest = "|0|0|0|0|0|0";
    const Lines added = PadLines();
    ASSERT_EQ(added.size(), 2u);
    // rfind with position 0 only matches at the start, so this checks the line begins with
    // PAD_ADDED and the id.
    EXPECT_EQ(added[0].rfind("PAD_ADDED|" + id + "|", 0), 0u) << added[0];
    EXPECT_GT(added[0].size(), ("PAD_ADDED|" + id + "|").size()) << "the pad has a name";
    EXPECT_EQ(added[1], "PAD|" + id + rest) << "at rest";

    FrameInputEvents().ClearEvents();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    // MISC1 has no number on the wire, so only A (0) and DPAD_RIGHT (14) show as PAD_DOWN.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_MISC1, SDL_PRESSED); // not on the wire
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 16384);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    window.PumpMessages();
    // Axes read from about -1 to 1 in SDL's order, left X and Y, right X and Y, then the two
    // triggers: 32767 gives 1, -32768 gives -1, 16384 gives 16384 / 32767 = 0.500015.
    EXPECT_EQ(PadLines(), (Lines{"PAD_DOWN|" + id + "|0", "PAD_DOWN|" + id + "|14",
                                 "PAD|" + id + "|1|-1|0|0.500015|0|1"}));

    FrameInputEvents().ClearEvents();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    window.PumpMessages();
    // Only the release of A is an event; the unchanged axes still appear in the PAD line.
    EXPECT_EQ(PadLines(), (Lines{"PAD_UP|" + id + "|0", "PAD|" + id + "|1|-1|0|0.500015|0|1"}));

    FrameInputEvents().ClearEvents();
    Detach(joystick);
    window.PumpMessages();
    // SDL lets go of what the pad held as it goes.
    EXPECT_EQ(PadLines(), (Lines{"PAD_UP|" + id + "|14", "PAD_REMOVED|" + id}));
    // A removed pad has no PAD line and no entry in Pads.
    EXPECT_TRUE(FrameInputEvents().Pads().empty());
}

TEST_F(GameControllersTest, PadsKeepTheirOwnIdsAndANewPadNeverGetsAnOldOne)
{
    SDL_Joystick* first = Attach("One");
    SDL_Joystick* second = Attach("Two");
    const std::string firstId = std::to_string(SDL_JoystickInstanceID(first));
    const std::string secondId = std::to_string(SDL_JoystickInstanceID(second));
    window.PumpMessages();
    FrameInputEvents().ClearEvents();
    // Y is button 3 on the wire.
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
    window.PumpMessages();
    Detach(first);
    window.PumpMessages();
    // Nothing was cleared between the two pumps, so the press and the removal come in the order
    // they happened, and only the second pad keeps a PAD line; a button does not move its axes.
    EXPECT_EQ(PadLines(), (Lines{"PAD_DOWN|" + secondId + "|3", "PAD_REMOVED|" + firstId,
                                 "PAD|" + secondId + "|0|0|0|0|0|0"}));

    SDL_Joystick* third = Attach("Three");
    window.PumpMessages();
    // Instance ids are not reused, so the third pad differs from the removed first even if it
    // takes its device index.
    EXPECT_NE(SDL_JoystickInstanceID(third), SDL_JoystickInstanceID(first));
    // The second and third pads remain.
    EXPECT_EQ(FrameInputEvents().Pads().size(), 2u);
}

} // namespace
} // namespace Marrowvane

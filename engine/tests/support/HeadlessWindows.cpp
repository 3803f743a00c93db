// Test support for the Windows build: the windows of the portable tests that
// draw (the renderer's) are headless, as SDL's offscreen driver makes them on
// Linux (SDL_VIDEODRIVER=offscreen in the test environment): no display is
// needed, nothing is shown, and the client size is the size asked for. The
// Win32 window itself is tested with a display in platform/win32/.
#include "platform/Window.h"

namespace
{

const bool headless = (Marrowvane::Window::RequestHeadless(), true);

} // namespace

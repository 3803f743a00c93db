// Win32 binding: GDI+ started once for the whole run.
//
// Binds to: GdiplusStartup. Image decoding and PNG writing share it.
// Limitations: GDI+ is never shut down; the process ends with it running,
//   which is allowed (shutting it down from a static destructor is not).
// Needs: gdiplus.dll. This header carries no Windows header.
#pragma once

namespace Marrowvane
{

// Starts GDI+ on the first call (from any thread); true once it runs. A
// failed start is tried again on the next call.
bool StartGdiPlus();

} // namespace Marrowvane

// Win32 binding: GDI+ start-up (see GdiPlusSession.h).
#include "platform/win32/GdiPlusSession.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>

#include <mutex>

namespace Marrowvane
{

bool StartGdiPlus()
{
    // Concurrent first calls queue on this mutex, so GdiplusStartup never runs twice at once and
    // never again after a success.
    static std::mutex mutex;
    static bool started = false;
    const std::lock_guard lock(mutex);
    if (!started)
    {
        // The token is dropped when this block ends, because nothing here ever shuts GDI+ down.
        ULONG_PTR token = 0;
        const Gdiplus::GdiplusStartupInput input;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }
    return started;
}

} // namespace Marrowvane

/*
 * Records each frame's draws into a DrawList and paints them into a back buffer sized to the
 * window's client area. BeginFrame rebuilds the buffer when the size changes and records the
 * background fill first; the draw calls project and cull as they are called; DrawRecorded hands
 * the list to the BandPainter, at Present or GetBackBuffer. Present then shows the buffer and
 * marks it as the frame SaveScreenshot may write, until the next BeginFrame clears that mark.
 */
#include "render/Renderer.h"

#include "core/Log.h"
#include "image/PngWriter.h"
#include "platform/Window.h"
#include "render/Canvas.h"
#include "render/FontLibrary.h"
#include "render/GlyphCache.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <string>

namespace Marrowvane
{

namespace
{

// The largest back buffer side in pixels; a larger client area is drawn into
// a 0 by 0 surface (nothing shows) and reported once.
constexpr std::int32_t kMaxBackBufferSide = 16384;

// The single-precision value nearest to 0.01: a zoom at or below it is reset.
constexpr float kMinimumZoom = 0.01f;

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    ReleaseSurface();
}

bool Renderer::Initialize(Window& targetWindow)
{
    window = &targetWindow;
    return true;
}

void Renderer::SetPixelPerfect(bool enabled)
{
    pixelPerfect = enabled;
}

void Renderer::SetCamera(const Camera& newCamera)
{
    camera = newCamera;
    // The bound itself is reset too: a zoom of exactly 0.01f becomes 1, while 0.02 is kept.
    if (camera.zoom <= kMinimumZoom)
    {
        camera.zoom = 1.0f;
    }
}

const Camera& Renderer::GetCamera() const
{
    return camera;
}

void Renderer::BeginFrame(Color3 background)
{
    // Cleared before anything is drawn, so a screenshot can never write a frame this call has
    // begun to overwrite.
    holdsPresentedFrame = false;
    if (glyphCache)
    {
        glyphCache->BeginFrame();
    }
    const Window::Size client = window != nullptr ? window->GetClientSize() : Window::Size{};
    if (!hasSurface || backBufferWidth != client.width || backBufferHeight != client.height)
    {
        ReleaseSurface();
        std::int32_t width = client.width;
        std::int32_t height = client.height;
        if (width > kMaxBackBufferSide || height > kMaxBackBufferSide)
        {
            LogError("Window too large to draw: " + std::to_string(width) + "x" + std::to_string(height) +
                     " (the largest side is " + std::to_string(kMaxBackBufferSide) + ")");
            width = 0;
            height = 0;
        }
        try
        {
            // The product is taken in size_t so it cannot overflow int32: the largest accepted
            // buffer, 16384 by 16384, is 268,435,456 pixels.
            backBufferPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
        }
        catch (const std::bad_alloc&)
        {
            LogError("Out of memory for a back buffer of " + std::to_string(width) + "x" +
                     std::to_string(height));
            width = 0;
            height = 0;
        }
        backBuffer.width = width;
        backBuffer.height = height;
        // Pitch is in bytes: a width of 800 gives 3200.
        backBuffer.pitch = width * static_cast<std::int32_t>(sizeof(std::uint32_t));
        backBuffer.pixels = backBufferPixels.empty() ? nullptr : backBufferPixels.data();
        // The stored size is the client size even when the surface had to stay
        // empty, so that an oversized window is not retried every frame.
        backBufferWidth = client.width;
        backBufferHeight = client.height;
        hasSurface = true;
    }
    // Anything recorded for an earlier frame is dropped, then the background fill becomes the
    // first command, so it is painted beneath everything drawn later.
    drawList.Clear();
    drawList.ClearSurface(PackPixel(background));
}

std::optional<PixelRect> Renderer::ProjectVisibleRect(float x, float y, float width, float height) const
{
    if (!IsVisible(x, y, width, height))
    {
        return std::nullopt;
    }
    const float sx = WorldToScreenX(x);
    const float sy = WorldToScreenY(y);
    // Only the origin is rounded when pixel-perfect; the size is scaled as is. With zoom 2, a
    // width of 3.3 spans 6.6, so an origin of 10 gives a right edge of 16.6, truncated to 16.
    const float sw = width * camera.zoom;
    const float sh = height * camera.zoom;
    return PixelRectFromEdges(sx, sy, sx + sw, sy + sh);
}

void Renderer::DrawRect(float x, float y, float width, float height, Color3 color)
{
    if (const auto rect = ProjectVisibleRect(x, y, width, height))
    {
        drawList.FillRect(*rect, PackPixel(color));
    }
}

void Renderer::DrawDebugRect(float x, float y, float width, float height, Color3 color)
{
    if (const auto rect = ProjectVisibleRect(x, y, width, height))
    {
        drawList.OutlineRect(*rect, PackPixel(color));
    }
}

void Renderer::DrawRects(const std::vector<RectCommand>& rects)
{
    for (const RectCommand& rect : rects)
    {
        DrawRect(rect.x, rect.y, rect.width, rect.height, rect.color);
    }
}

void Renderer::DrawDebugRects(const std::vector<RectCommand>& rects)
{
    for (const RectCommand& rect : rects)
    {
        DrawDebugRect(rect.x, rect.y, rect.width, rect.height, rect.color);
    }
}

void Renderer::Present()
{
    DrawRecorded();
    if (window == nullptr || !hasSurface)
    {
        return;
    }
    // An empty surface is not shown, yet still counts as presented.
    if (backBuffer.width > 0 && backBuffer.height > 0)
    {
        window->ShowSurface(backBuffer);
    }
    holdsPresentedFrame = true;
}

bool Renderer::IsVisible(float x, float y, float width, float height) const
{
    // The view's extent in world units: a view 800 wide at zoom 2 covers 400.
    const float visibleWidth = camera.viewWidth / camera.zoom;
    const float visibleHeight = camera.viewHeight / camera.zoom;
    return camera.x + visibleWidth > x && x + width > camera.x && camera.y + visibleHeight > y &&
           y + height > camera.y;
}

float Renderer::WorldToScreenX(float x) const
{
    const float screen = (x - camera.x) * camera.zoom;
    // std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return pixelPerfect ? std::round(screen) : screen;
}

float Renderer::WorldToScreenY(float y) const
{
    const float screen = (y - camera.y) * camera.zoom;
    return pixelPerfect ? std::round(screen) : screen;
}

void Renderer::SetDrawThreads(std::int32_t threads)
{
    painter.SetThreads(threads);
}

void Renderer::DrawRecorded()
{
    if (drawList.Size() > 0)
    {
        painter.Paint(drawList, backBuffer);
        // Cleared after painting so that Present after GetBackBuffer does not paint the same
        // commands twice.
        drawList.Clear();
    }
}

Surface& Renderer::GetBackBuffer()
{
    DrawRecorded();
    return backBuffer;
}

void Renderer::ReleaseSurface()
{
    drawList.Clear();
    backBufferPixels.clear();
    // clear keeps the capacity, so shrink_to_fit is what asks for the memory back.
    backBufferPixels.shrink_to_fit();
    backBuffer = Surface{};
    backBufferWidth = 0;
    backBufferHeight = 0;
    hasSurface = false;
    holdsPresentedFrame = false;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) const
{
    if (!holdsPresentedFrame)
    {
        return false;
    }
    return WritePngFile(backBuffer, path);
}

} // namespace Marrowvane

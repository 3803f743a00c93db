/*
 * Keeps one cause with its message, place and count, and turns them into lines and then
 * screen-space draw commands. The Show methods set the cause. ShowGameError gives way to a failed
 * reload. ShowHostNotAnswering remembers the earlier cause, so HostAnswered can go back to it.
 * Clear resets everything. Draws measures each line with the built-in font's metrics to size a
 * panel across the top of the window.
 */
#include "app/ErrorScreen.h"

#include "render/FontLibrary.h"
#include "render/FontMetrics.h"
#include "render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Marrowvane
{
namespace
{

// kMargin pads the panel on every side; kEdge is the height of the strip along its bottom.
constexpr float kMargin = 16.0f;
constexpr float kEdge = 3.0f;
constexpr std::uint32_t kTitleColor = 0xFFFF9A9Au;
constexpr std::uint32_t kTextColor = 0xFFFFFFFFu;
constexpr std::uint32_t kHintColor = 0xFFC8C8D0u;

// Keeps at most kMaxMessageBytes bytes, then adds "...", so a cut text can be 603 bytes long.
std::string Cut(const std::string& text)
{
    if (text.size() <= ErrorScreen::kMaxMessageBytes)
    {
        return text;
    }
    std::size_t end = ErrorScreen::kMaxMessageBytes;
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut falls before a lead byte.
    // For example, a two-byte character at bytes 599-600 makes the text end at 599.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
    {
        --end; // not inside a UTF-8 sequence
    }
    return text.substr(0, end) + "...";
}

// Both helpers make screen-space draws; Text always starts at the left margin and wraps at wrap.
DrawCommand Fill(float x, float y, float width, float height, std::uint32_t color)
{
    DrawCommand draw;
    draw.space = DrawSpace::Screen;
    draw.kind = DrawKind::Fill;
    draw.x = x;
    draw.y = y;
    draw.width = width;
    draw.height = height;
    draw.color = color;
    return draw;
}

DrawCommand Text(const std::string& text, float y, float size, float wrap, std::uint32_t color)
{
    DrawCommand draw;
    draw.space = DrawSpace::Screen;
    draw.kind = DrawKind::Text;
    draw.x = kMargin;
    draw.y = y;
    draw.text = text;
    draw.textSize = size;
    draw.wrapWidth = wrap;
    draw.color = color;
    return draw;
}

} // namespace

void ErrorScreen::ShowGameError(const GameError& error)
{
    if (cause == Cause::ReloadFailed)
    {
        return; // the failed reload says more: the error is the old code's
    }
    cause = Cause::GameError;
    message = Cut(error.message);
    place = Cut(error.place);
    // Lines shows count only when it is above 1.
    count = error.count;
}

void ErrorScreen::ShowReloadFailure(const std::string& reason)
{
    cause = Cause::ReloadFailed;
    message = Cut(reason);
    // Place and count are cleared so a game error's "at" and "thrown" lines do not appear under
    // this title.
    place.clear();
    count = 0;
}

void ErrorScreen::ShowHostEnded(const std::string& reason)
{
    cause = Cause::HostEnded;
    message = Cut(reason);
    place.clear();
    count = 0;
}

void ErrorScreen::ShowHostNotAnswering(std::int64_t frame)
{
    // Repeated calls keep the cause from before the first call, never HostNotAnswering itself.
    if (cause != Cause::HostNotAnswering)
    {
        beforeNotAnswering = cause;
    }
    cause = Cause::HostNotAnswering;
    // The message is rebuilt each call so it names the latest frame sent.
    message = "It did not answer frame " + std::to_string(frame) +
              ": the game may be stuck in a loop, or waiting. Its last frame is shown.";
}

void ErrorScreen::HostAnswered()
{
    if (cause == Cause::HostNotAnswering)
    {
        // What was shown before is not kept in detail; a game error comes
        // again with its next GAME_ERROR.
        cause = beforeNotAnswering == Cause::GameError ? Cause::None : beforeNotAnswering;
        // A return to ReloadFailed or HostEnded keeps the not-answering message, because the
        // earlier message was overwritten.
        message = cause == Cause::None ? std::string{} : message;
    }
}

void ErrorScreen::Clear()
{
    cause = Cause::None;
    // Reset too, so a later spell of not answering cannot go back to a cause from before the
    // clear.
    beforeNotAnswering = Cause::None;
    message.clear();
    place.clear();
    count = 0;
}

std::string ErrorScreen::Title() const
{
    switch (cause)
    {
    case Cause::GameError: return "The game threw an exception";
    case Cause::ReloadFailed: return "The new code could not be loaded; the old code runs on";
    case Cause::HostEnded: return "The script host has stopped";
    case Cause::HostNotAnswering: return "The script host is not answering";
    case Cause::None: break;
    }
    return {};
}

std::string ErrorScreen::Advice() const
{
    const std::string restart =
        cause == Cause::HostEnded ? "F5: start the game again." : "F5: restart the game.";
    // Watching makes rebuilding enough; otherwise the advice asks for F5 after the rebuild.
    const std::string rebuild = watching
                                    ? "Fix the code and rebuild (dotnet build): the game reloads by itself. "
                                    : "Fix the code, rebuild and press F5. ";
    return rebuild + restart + "  Esc: quit.";
}

std::vector<std::string> ErrorScreen::Lines() const
{
    std::vector<std::string> lines;
    // Nothing shown gives no lines, which Draws turns into no draws.
    if (cause == Cause::None)
    {
        return lines;
    }
    lines.push_back(Title());
    if (!message.empty())
    {
        lines.push_back(message);
    }
    if (!place.empty())
    {
        lines.push_back("at " + place);
    }
    if (count > 1)
    {
        lines.push_back("thrown " + std::to_string(count) + " times");
    }
    // Advice is always last; Draws picks the hint colour by this position, not by the text.
    lines.push_back(Advice());
    return lines;
}

std::vector<DrawCommand> ErrorScreen::Draws(std::int32_t width, std::int32_t height) const
{
    std::vector<DrawCommand> draws;
    const std::vector<std::string> lines = Lines();
    // A window of zero or negative size gets no draws.
    if (lines.empty() || width <= 0 || height <= 0)
    {
        return draws;
    }
    const float panelWidth = static_cast<float>(width);
    // For a window 800 wide, wrap = floor(800 - 32) = 768. For one 20 wide, it is held at 1.
    const float wrap = std::max(std::floor(panelWidth - 2.0f * kMargin), 1.0f);
    // Each line is measured by the text rule with the built-in font, so the
    // panel holds the wrapped text whatever the window's width.
    static const std::optional<FontMetrics> font = []
    {
        // The problem text is not used. Because the result is static, a failed read leaves font
        // empty for every later call.
        std::string problem;
        return FontMetrics::Read(BuiltInFontBytes(), problem);
    }();
    TextLayout layout;
    // The panel's height is known only after measuring, so it goes in first with height 0 and is
    // set below.
    draws.push_back(Fill(0.0f, 0.0f, panelWidth, 0.0f, kPanelColor));
    float y = kMargin;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const bool isTitle = i == 0;
        const bool isAdvice = i + 1 == lines.size();
        const float size = isTitle ? kTitleSize : kTextSize;
        draws.push_back(Text(lines[i], y, size, wrap,
                             isTitle    ? kTitleColor
                             : isAdvice ? kHintColor
                                        : kTextColor));
        // Without metrics, a line's height is 1.25 times its size, e.g. 25 px for a 20 px title.
        float lineHeight = size * 1.25f;
        if (font)
        {
            // Size and wrap are cut to whole pixels for the layout; the same metrics are passed
            // twice.
            layout.LayOut(lines[i], *font, *font, static_cast<std::int32_t>(size),
                          static_cast<std::int32_t>(wrap), TextAlign::Left);
            lineHeight = static_cast<float>(layout.Height());
        }
        // The gap after the title is half the text size (7.5 px); after other lines it is a
        // quarter (3.75 px).
        y += lineHeight + (isTitle ? kTextSize * 0.5f : kTextSize * 0.25f);
    }
    // The panel never passes the window's bottom: with a 300-pixel window and y at 400, it is 300
    // high.
    const float panelHeight = std::min(y + kMargin, static_cast<float>(height));
    draws.front().height = panelHeight;
    // The edge goes in at index 1, after the panel and before the text, as a kEdge-high strip
    // along the panel's bottom.
    draws.insert(draws.begin() + 1, Fill(0.0f, panelHeight - kEdge, panelWidth, kEdge, kEdgeColor));
    return draws;
}

} // namespace Marrowvane

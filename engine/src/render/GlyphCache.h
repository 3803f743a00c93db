#pragma once

#include "render/FontFace.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace Marrowvane
{

// Every glyph of every face, size and mode rasterised once, within a memory
// limit: when a new glyph would pass it, the least recently used glyphs go
// first. Glyphs used in the current frame never go, so the bitmaps a frame
// draws stay put until the next BeginFrame (the frame may pass the limit
// for a while; the next new glyph trims the cache back).
class GlyphCache
{
public:
    // The texels of the cached glyphs and a fixed cost per glyph, in bytes.
    static constexpr std::size_t kMemoryLimit = 8u << 20;
    static constexpr std::size_t kBytesPerEntry = 96;

    explicit GlyphCache(std::size_t memoryLimit = kMemoryLimit) : memoryLimit(memoryLimit) {}

    // Starts a frame: the previous frame's glyphs may go from now on.
    void BeginFrame() { ++frame; }
    // The glyph, rasterised on first use (FontFace::Rasterize). The reference
    // holds until the next BeginFrame.
    const GlyphBitmap& Get(const FontFace& face, std::uint32_t glyph, std::int32_t size, bool mono);

    std::size_t MemoryUsed() const { return memoryUsed; }
    std::size_t Count() const { return entries.size(); }

private:
    struct Entry
    {
        std::uint64_t key;
        GlyphBitmap bitmap;
        std::size_t bytes;
        std::uint64_t frame;
    };

    void MakeRoom(std::size_t bytes);

    std::size_t memoryLimit;
    std::size_t memoryUsed = 0;
    std::uint64_t frame = 0;
    std::list<Entry> entries; // most recently used first
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index;
};

} // namespace Marrowvane

/*
 * Caches rasterised glyphs in a list ordered by recent use, indexed by a packed 64-bit key.
 * Entries carry the frame of their last use, and eviction stops at one used this frame.
 */
#include "render/GlyphCache.h"

#include <utility>

namespace Marrowvane
{

const GlyphBitmap& GlyphCache::Get(const FontFace& face, std::uint32_t glyph, std::int32_t size, bool mono)
{
    // Glyph numbers are 16-bit (maxp), sizes at most TextLayout::kMaxSize.
    const std::uint64_t key = (std::uint64_t{face.Id()} << 32) | (std::uint64_t{glyph & 0xFFFFu} << 16) |
                              (static_cast<std::uint64_t>(size & 0x7FFF) << 1) | (mono ? 1u : 0u);
    const auto found = index.find(key);
    if (found != index.end())
    {
        Entry& entry = *found->second;
        entry.frame = frame;
        // Splicing moves the entry without invalidating its iterator, so index stays correct.
        entries.splice(entries.begin(), entries, found->second);
        return entry.bitmap;
    }
    GlyphBitmap bitmap = face.Rasterize(glyph, size, mono);
    const std::size_t bytes =
        kBytesPerEntry + (bitmap.image ? bitmap.image->GetPixels().size() * sizeof(std::uint32_t) : 0);
    MakeRoom(bytes);
    entries.push_front(Entry{key, std::move(bitmap), bytes, frame});
    index.emplace(key, entries.begin());
    memoryUsed += bytes;
    return entries.front().bitmap;
}

void GlyphCache::MakeRoom(std::size_t bytes)
{
    // Entries used this frame sit at the front, so the first one reached at the back ends
    // eviction.
    while (!entries.empty() && memoryUsed + bytes > memoryLimit && entries.back().frame != frame)
    {
        memoryUsed -= entries.back().bytes;
        index.erase(entries.back().key);
        entries.pop_back();
    }
}

} // namespace Marrowvane

#pragma once

#include "core/SharedPath.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Marrowvane
{

// The resolved texture path of each distinct texture field text of SPRITE
// lines, so that a sprite drawn every frame walks the file system once, not
// once per line, and its path is made once: each line gets a SharedPath of
// it, which copies without allocating. A text that ResolvePath cannot resolve (a name too long, a
// link loop) is kept as written, joined to the base, so that loading it fails
// and the sprite is drawn as its fallback box with a warning. The entries live as
// long as the cache; past kMaxEntries distinct texts it starts over, which
// keeps its memory bounded whatever the script host sends.
class TexturePathCache
{
public:
    static constexpr std::size_t kMaxEntries = 4096;

    // Sets the directory that relative texts are resolved against, and
    // forgets every entry.
    void SetBase(const std::filesystem::path& base);

    // ResolvePath(base, text), base / text when that reports an error, or
    // null when there was no memory for either. The pointer stays valid
    // until the next call.
    const SharedPath* Resolve(std::string_view text);

    std::size_t Size() const { return entries.size(); }
    // The texts (of those still kept) that resolved to path, in no order.
    std::vector<std::string> TextsResolvedTo(const std::filesystem::path& path) const;
    // How many times the file system was asked, for tests and benchmarks.
    std::size_t ResolveCount() const { return resolveCount; }

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Entries = std::unordered_map<std::string, std::optional<SharedPath>, TextHash, std::equal_to<>>;

    std::filesystem::path base;
    Entries entries;
    // Sprites of one texture tend to come in runs; the last entry is tried
    // before the hash.
    const Entries::value_type* last = nullptr;
    std::size_t resolveCount = 0;
};

} // namespace Marrowvane

#include "script/TexturePathCache.h"

#include "core/FileSystem.h"

#include <exception>

namespace Marrowvane
{

void TexturePathCache::SetBase(const std::filesystem::path& newBase)
{
    base = newBase;
    entries.clear();
    last = nullptr;
}

const SharedPath* TexturePathCache::Resolve(std::string_view text)
{
    if (last == nullptr || last->first != text)
    {
        auto found = entries.find(text);
        if (found == entries.end())
        {
            if (entries.size() >= kMaxEntries)
            {
                last = nullptr;
                entries.clear();
            }
            std::optional<SharedPath> resolved;
            ++resolveCount;
            try
            {
                const std::filesystem::path written = PathFromUtf8(text);
                try
                {
                    resolved = ResolvePath(base, written);
                }
                catch (const std::filesystem::filesystem_error&)
                {
                    // A link loop or a name too long for the file system:
                    // the path as written, which fails to load like a
                    // missing file, so the sprite shows its fallback box.
                    resolved = base / written;
                }
            }
            catch (const std::exception&)
            {
                // No memory for the path: the text stays unresolvable.
            }
            found = entries.emplace(std::string(text), std::move(resolved)).first;
        }
        last = &*found;
    }
    return last->second ? &*last->second : nullptr;
}

std::vector<std::string> TexturePathCache::TextsResolvedTo(const std::filesystem::path& path) const
{
    std::vector<std::string> texts;
    for (const auto& [text, resolved] : entries)
    {
        if (resolved && *resolved == path)
        {
            texts.push_back(text);
        }
    }
    return texts;
}

} // namespace Marrowvane

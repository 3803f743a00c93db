// The Renderer's texture cache: asset root, path resolution and lookups.
#include "render/Renderer.h"

#include "core/FileSystem.h"
#include "render/FontLibrary.h"

#include <system_error>
#include <utility>

namespace Marrowvane
{

void Renderer::SetAssetRoot(std::filesystem::path root)
{
    assetRoot = std::move(root);
}

std::filesystem::path Renderer::ResolveAssetPath(const std::filesystem::path& texturePath) const
{
    if (texturePath.is_absolute())
    {
        return texturePath;
    }
    if (assetRoot.empty())
    {
        // A current directory that cannot be read (removed meanwhile) leaves
        // the path relative, to fail or load as the system resolves it.
        std::error_code error;
        return std::filesystem::current_path(error) / texturePath;
    }
    return assetRoot / texturePath;
}

std::string_view Renderer::TextureKey(const std::filesystem::path& texturePath)
{
    // Where the platform's path text is UTF-8 already, the key of a path can
    // be read off its own text instead of being converted into a new string.
    if constexpr (kPathTextIsUtf8)
    {
        // Absolute here means a leading separator, as is_absolute says for
        // such paths, read off the text without walking the components.
        const std::string_view text = PathTextView(texturePath);
        if (!text.empty() && text.front() == '/')
        {
            return text;
        }
        if (!assetRoot.empty())
        {
            // assetRoot / texturePath as the path-append rule writes it for a
            // relative right side: a separator unless the left side already
            // ends in one, then the right side's text.
            const std::string_view root = PathTextView(assetRoot);
            textureKeyScratch.assign(root);
            if (root.back() != '/')
            {
                textureKeyScratch += '/';
            }
            textureKeyScratch += PathTextView(texturePath);
            return textureKeyScratch;
        }
    }
    textureKeyScratch = PathToUtf8(ResolveAssetPath(texturePath));
    return textureKeyScratch;
}

Texture* Renderer::GetTexture(const std::filesystem::path& texturePath)
{
    const std::string_view key = TextureKey(texturePath);
    if (const auto found = textures.find(key); found != textures.end())
    {
        return found->second.get(); // loaded or failed, as it was first found
    }
    std::string keyText(key);
    auto texture = std::make_unique<Texture>(ResolveAssetPath(texturePath));
    Texture* const result = texture.get();
    // A failed load has said why, in one warning naming the file; the
    // sprite is drawn as its fallback rectangle.
    texture->Load();
    textures.emplace(std::move(keyText), std::move(texture));
    return result;
}

std::vector<std::filesystem::path> Renderer::ReloadChangedAssets()
{
    for (auto& [key, texture] : textures)
    {
        texture->ReloadIfChanged();
    }
    std::vector<std::filesystem::path> changedFonts;
    if (fonts)
    {
        // The faces before, to tell which fonts draw with another one after.
        std::vector<std::pair<std::filesystem::path, const FontFace*>> faces;
        for (const std::filesystem::path& path : fonts->OpenedPaths())
        {
            faces.emplace_back(path, &fonts->Get(path));
        }
        fonts->ReloadChanged(); // a new face has its own glyphs in the cache
        for (const auto& [path, face] : faces)
        {
            if (&fonts->Get(path) != face)
            {
                changedFonts.push_back(path);
            }
        }
    }
    return changedFonts;
}

} // namespace Marrowvane

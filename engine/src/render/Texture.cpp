/*
 * Holds one image file's decoded pixels and keeps them in step with the file. Load decodes the
 * file once and records its version. ReloadIfChanged compares the file against that version and
 * swaps in a new image only when the changed file decodes.
 */
#include "render/Texture.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "render/ImageDecoder.h"

#include <utility>

namespace Marrowvane
{

Texture::Texture(std::filesystem::path path) : path(std::move(path)) {}

bool Texture::Load()
{
    if (loaded)
    {
        return true;
    }
    // The version is taken before any check, so even a missing or undecodable file leaves a state
    // for ReloadIfChanged to compare with later.
    version.Take(path);
    bool exists = false;
    try
    {
        // PathExists can throw for an entry it cannot inspect.
        exists = PathExists(path);
    }
    catch (const std::filesystem::filesystem_error&)
    {
        // The entry may be there but cannot be looked at (no permission on a
        // folder, a name too long, a loop of links): a failed load like any
        // other unreadable file.
        LogWarn("Texture could not be loaded: " + PathToUtf8(path));
        return false;
    }
    if (!exists)
    {
        LogWarn("Texture not found: " + PathToUtf8(path));
        return false;
    }
    ImageDecodeResult result = DecodeImageFile(path);
    if (!result.image)
    {
        LogWarn("Texture could not be loaded: " + PathToUtf8(path));
        image.reset();
        return false;
    }
    try
    {
        image = std::make_unique<Image>(std::move(*result.image));
        image->MakeBlendTerms();
    }
    catch (const std::bad_alloc&)
    {
        LogWarn("Texture could not be loaded: " + PathToUtf8(path));
        return false;
    }
    loaded = true;
    return true;
}

bool Texture::ReloadIfChanged()
{
    if (!version.Changed(path))
    {
        return false;
    }
    ImageDecodeResult result = DecodeImageFile(path);
    if (!result.image)
    {
        LogWarn(
            "Texture changed but could not be loaded; the old image stays until the file changes again: " +
            PathToUtf8(path));
        return false;
    }
    try
    {
        image = std::make_unique<Image>(std::move(*result.image));
        image->MakeBlendTerms();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // A texture whose first load failed becomes loaded here once its file decodes.
    loaded = true;
    LogInfo("Texture reloaded: " + PathToUtf8(path));
    return true;
}

} // namespace Marrowvane

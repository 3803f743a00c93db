#include "audio/SoundCache.h"

#include "core/FileSystem.h"
#include "core/Log.h"

namespace Marrowvane
{

std::shared_ptr<const SoundBuffer> SoundCache::Get(const std::filesystem::path& path)
{
    if (const auto found = entries.find(path); found != entries.end())
    {
        return found->second;
    }
    FileVersion version;
    version.Take(path);
    std::shared_ptr<const SoundBuffer> sound = Load(path);
    const std::size_t bytes = sound ? sound->Bytes() : 0;
    if (entries.size() >= kMaxEntries || cachedBytes + bytes > kMaxCachedBytes)
    {
        entries.clear();
        versions.clear();
        cachedBytes = 0;
    }
    versions[path] = version;
    entries.emplace(path, sound);
    cachedBytes += bytes;
    return sound;
}

void SoundCache::ReloadChanged()
{
    for (auto& [path, version] : versions)
    {
        if (!version.Changed(path))
        {
            continue;
        }
        std::shared_ptr<const SoundBuffer> sound = Load(path);
        if (!sound)
        {
            continue; // Load said why; the old sound stays until the file changes again
        }
        std::shared_ptr<const SoundBuffer>& entry = entries[path];
        cachedBytes -= entry ? entry->Bytes() : 0;
        cachedBytes += sound ? sound->Bytes() : 0;
        entry = std::move(sound);
        LogInfo("Sound reloaded: " + PathToUtf8(path));
    }
}

std::shared_ptr<const SoundBuffer> SoundCache::Load(const std::filesystem::path& path)
{
    const std::string name = PathToUtf8(path);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileBytes)
    {
        LogWarn("Sound is too large (over " + std::to_string(kMaxFileBytes) + " bytes), not played: " + name);
        return nullptr;
    }
    SoundStreamResult opened = OpenSoundFile(path);
    if (!opened.stream)
    {
        LogWarn("Sound cannot be played (" + opened.error + "): " + name);
        return nullptr;
    }
    SoundBufferResult decoded = DecodeSoundBuffer(*opened.stream);
    if (!decoded.sound)
    {
        LogWarn("Sound cannot be played (" + decoded.error + "): " + name);
    }
    return decoded.sound;
}

} // namespace Marrowvane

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
    std::shared_ptr<const SoundBuffer> sound = Load(path);
    const std::size_t bytes = sound ? sound->Bytes() : 0;
    if (entries.size() >= kMaxEntries || cachedBytes + bytes > kMaxCachedBytes)
    {
        entries.clear();
        cachedBytes = 0;
    }
    entries.emplace(path, sound);
    cachedBytes += bytes;
    return sound;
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

/*
 * Caches decoded sound effects by path in entries, keeps a FileVersion for each path in versions,
 * and keeps a running total of decoded bytes. Get returns a hit directly. On a miss, Get loads the
 * file and caches the result even when it is null, so a bad file is warned about only once. When
 * the entry count or byte cap would be passed, Get empties both maps first. ReloadChanged walks
 * versions, swaps reloaded sounds into entries and keeps cachedBytes in step.
 */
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
    Loaded loaded = Load(path);
    // The null sound is still stored below, so later Gets return silence without loading or
    // warning again.
    if (!loaded.sound)
    {
        LogWarn("Sound cannot be played (" + loaded.problem + "): " + PathToUtf8(path));
    }
    const std::size_t bytes = loaded.sound ? loaded.sound->Bytes() : 0;
    // The whole cache starts over rather than evicting one sound. Callers holding a returned
    // shared_ptr keep that buffer alive. For example, the 1025th distinct path clears the first
    // 1024.
    if (entries.size() >= kMaxEntries || cachedBytes + bytes > kMaxCachedBytes)
    {
        entries.clear();
        versions.clear();
        cachedBytes = 0;
    }
    versions[path] = version;
    entries.emplace(path, loaded.sound);
    cachedBytes += bytes;
    return loaded.sound;
}

void SoundCache::ReloadChanged()
{
    for (auto& [path, version] : versions)
    {
        const FileLook look = version.Look(path);
        if (look == FileLook::Same)
        {
            continue;
        }
        // A vanished file is not loaded; its reason comes from WhyNotARegularFile.
        Loaded loaded = look == FileLook::Gone ? Loaded{nullptr, WhyNotARegularFile(path)} : Load(path);
        if (!loaded.sound)
        {
            // The old sound stays until the file changes again.
            LogWarn("Sound cannot be reloaded (" + loaded.problem + "): " + PathToUtf8(path) +
                    "; the sound loaded before stays.");
            continue;
        }
        // versions and entries are filled and cleared together, so path is already in entries
        // here.
        std::shared_ptr<const SoundBuffer>& entry = entries[path];
        // A null entry, cached for an unplayable file, counted zero bytes.
        cachedBytes -= entry ? entry->Bytes() : 0;
        cachedBytes += loaded.sound->Bytes();
        entry = std::move(loaded.sound);
        LogInfo("Sound reloaded: " + PathToUtf8(path));
    }
}

SoundCache::Loaded SoundCache::Load(const std::filesystem::path& path)
{
    std::error_code error;
    // If the size cannot be read, this check is skipped and OpenSoundFile reports the problem.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileBytes)
    {
        return {nullptr, "larger than " + std::to_string(kMaxFileBytes) + " bytes"};
    }
    SoundStreamResult opened = OpenSoundFile(path);
    if (!opened.stream)
    {
        return {nullptr, std::move(opened.error)};
    }
    SoundBufferResult decoded = DecodeSoundBuffer(*opened.stream);
    return {std::move(decoded.sound), std::move(decoded.error)};
}

} // namespace Marrowvane

#pragma once

#include "audio/SoundBuffer.h"
#include "core/FileVersion.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Marrowvane
{

// Sound effects by path, each decoded once. A file that cannot be played is
// warned about once, naming it, and remembered as silence. Files over
// kMaxFileBytes are refused before decoding. The decoded sounds held stay
// under kMaxCachedBytes: past it the cache starts over (voices keep
// the sounds they play).
class SoundCache
{
public:
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr std::size_t kMaxCachedBytes = 256u * 1024u * 1024u;
    static constexpr std::size_t kMaxEntries = 1024;

    // The sound, or null (silence) when the file cannot be played.
    std::shared_ptr<const SoundBuffer> Get(const std::filesystem::path& path);

    std::size_t CachedBytes() const { return cachedBytes; }

    // Hot reload: each cached sound whose file changed on disk (and settled,
    // FileVersion) is decoded again; the new sound takes the old one's place
    // for the plays that follow when it can be played ("Sound reloaded:
    // PATH"), else the old one stays ("Sound cannot be reloaded (why): PATH;
    // the sound loaded before stays."). A file that goes away, or becomes a
    // folder, is said once the same way. Voices playing go on with the sound
    // they started with.
    void ReloadChanged();

private:
    struct Loaded
    {
        std::shared_ptr<const SoundBuffer> sound;
        std::string problem; // why there is no sound, for a warning
    };
    static Loaded Load(const std::filesystem::path& path);

    std::map<std::filesystem::path, std::shared_ptr<const SoundBuffer>> entries;
    std::map<std::filesystem::path, FileVersion> versions; // of the entries' files
    std::size_t cachedBytes = 0;
};

} // namespace Marrowvane

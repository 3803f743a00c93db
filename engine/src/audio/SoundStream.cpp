/*
 * Chooses a decoder from a file's first four bytes and hands the open FILE over to it.
 * OpenSoundFile first requires a regular file, then opens it in binary mode.
 */
#include "audio/SoundStream.h"

#include "audio/Mp3Stream.h"
#include "audio/VorbisStream.h"
#include "audio/WavStream.h"
#include "core/FileSystem.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Marrowvane
{

SoundStreamResult OpenSoundStream(FilePointer file)
{
    std::array<std::uint8_t, 4> magic{};
    // After peeking at the first four bytes, the file is sought back to its start so the decoder
    // sees the whole file. A short read or a failed seek both count as too short.
    if (std::fread(magic.data(), 1, magic.size(), file.get()) != magic.size() ||
        std::fseek(file.get(), 0, SEEK_SET) != 0)
    {
        return {nullptr, "the file is too short to be a sound"};
    }
    if (std::memcmp(magic.data(), "RIFF", 4) == 0)
    {
        return WavStream::Open(std::move(file));
    }
    if (std::memcmp(magic.data(), "OggS", 4) == 0)
    {
        return VorbisStream::Open(std::move(file));
    }
    // MP3 has no fixed four-byte signature, so Mp3Stream makes the test.
    if (Mp3Stream::LooksLikeMp3(magic.data(), magic.size()))
    {
        return Mp3Stream::Open(std::move(file));
    }
    return {nullptr, "not a WAV, Ogg Vorbis or MP3 file"};
}

SoundStreamResult OpenSoundFile(const std::filesystem::path& path)
{
    if (std::string why = WhyNotARegularFile(path); !why.empty())
    {
        return {nullptr, std::move(why)};
    }
#ifdef _WIN32
    // Windows uses the wide path so names outside the local code page still open.
    FilePointer file(_wfopen(path.c_str(), L"rb"));
#else
    FilePointer file(std::fopen(path.c_str(), "rb"));
#endif
    if (!file)
    {
        return {nullptr, "the file could not be opened"};
    }
    return OpenSoundStream(std::move(file));
}

} // namespace Marrowvane

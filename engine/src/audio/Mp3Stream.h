#pragma once

// MPEG audio (MP3, and layers I and II) through libmpg123: the decoder
// Debian and the other distributions keep patched, portable C that builds on
// Windows as well, and free of patents since 2017.

#include "audio/SoundStream.h"

#include <cstdint>
#include <vector>

struct mpg123_handle_struct;

namespace Marrowvane
{

// An MP3 file, decoded a frame at a time to floats at its own rate (8 to
// 48 kHz, mono or stereo). ID3v2 tags are skipped unread. A stream whose
// rate or channel count changes part way is taken for a broken file. A file
// that breaks off is known as truncated only when LAME wrote the length
// into an Info header; without one it plays what is there.
class Mp3Stream final : public SoundStream
{
public:
    ~Mp3Stream() override;

    static SoundStreamResult Open(FilePointer file);

    // The first bytes of an MP3 file: an ID3v2 tag or an MPEG audio frame
    // header.
    static bool LooksLikeMp3(const std::uint8_t* magic, std::size_t size);

    std::size_t Read(float* stereo, std::size_t frameCount) override;
    bool Rewind() override;

private:
    Mp3Stream() = default;

    FilePointer file;
    mpg123_handle_struct* decoder = nullptr;
    int channels = 0;
    std::int64_t framesRead = 0;
    // From LAME's Info header, else -1 (unknown): the decoder's own length
    // is an estimate from the file's size, and after the end what it read.
    std::int64_t promisedFrames = -1;
    std::vector<float> decoded;
};

} // namespace Marrowvane

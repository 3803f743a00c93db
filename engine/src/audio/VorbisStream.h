#pragma once

// Ogg Vorbis through libvorbisfile (Xiph's reference decoder): the
// maintained, fuzzed implementation that Debian and every distribution keep
// patched, and portable C that builds on Windows as well.

#include "audio/SoundStream.h"

#include <vorbis/vorbisfile.h>

namespace Marrowvane
{

// An Ogg Vorbis file, decoded a page at a time. Chained files play on only
// while their rate and channel count stay those of the first stream. A file
// whose last page is not an end-of-stream page was cut short: it plays to
// where it breaks off and then counts as failed (the decoder alone would end
// there without a word).
class VorbisStream final : public SoundStream
{
public:
    ~VorbisStream() override;

    static SoundStreamResult Open(FilePointer file);

    std::size_t Read(float* stereo, std::size_t frameCount) override;
    bool Rewind() override;

private:
    VorbisStream() = default;

    FilePointer file;
    OggVorbis_File vorbis{};
    bool opened = false;
    int channels = 0;
    bool endsWell = true; // the file's last page ends its stream
};

} // namespace Marrowvane

#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace Marrowvane
{

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

// A sound file read front to back in pieces: WAV (WavStream), Ogg Vorbis
// (VorbisStream) or MP3 (Mp3Stream). Music plays from one; sound effects are decoded whole from
// one into a SoundBuffer.
class SoundStream
{
public:
    virtual ~SoundStream() = default;

    // Up to frameCount frames as interleaved stereo floats (left, right), in
    // -1..1 for integer formats; fewer only at the end or on a decoding
    // error (see Failed). Mono plays on both sides.
    virtual std::size_t Read(float* stereo, std::size_t frameCount) = 0;
    // Back to the first frame; false when the file cannot go back.
    virtual bool Rewind() = 0;

    int SampleRate() const { return sampleRate; }
    // The file's data broke off or could not be decoded after it was opened.
    bool Failed() const { return failed; }

protected:
    int sampleRate = 0;
    bool failed = false;
};

struct SoundStreamResult
{
    std::unique_ptr<SoundStream> stream;
    std::string error; // why there is no stream, for a warning line
};

// Opens a WAV ("RIFF"), Ogg ("OggS") or MP3 (an ID3v2 tag or an MPEG audio
// frame header) file by its first bytes; the stream owns file from then on.
// Reads only the headers (of an MP3, up to its first frame).
SoundStreamResult OpenSoundStream(FilePointer file);

// The same for a file on disk.
SoundStreamResult OpenSoundFile(const std::filesystem::path& path);

} // namespace Marrowvane

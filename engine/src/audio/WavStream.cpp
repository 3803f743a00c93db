/*
 * Parses the RIFF header when the file is opened. It walks chunks up to kMaxChunks, validates "fmt
 * " with CheckFormat, then stops at "data", recording where the data starts and how many whole
 * frames it holds. At that point the file is left positioned at the first sample. Read converts up
 * to kReadFrames frames per fread through SampleAt into interleaved stereo, counting framesRead
 * against totalFrames so it never reads past the data chunk. Rewind seeks back to dataStart.
 */
#include "audio/WavStream.h"

#include "audio/AudioFormat.h"
#include "audio/CleanSample.h"
#include "core/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace Marrowvane
{

namespace
{

// Tags 1 and 3 are WAVE integer PCM and IEEE float; 0xFFFE defers to the tag inside the extensible
// sub-format.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Frames converted per fread.
constexpr std::size_t kReadFrames = 1024;

// One sample as a float in -1..1 (a float sample as it is).
float SampleAt(const std::uint8_t* p, int bytesPerSample, bool isFloat)
{
    // A float sample is assembled from little-endian bits and copied into a float, so the host's
    // byte order does not matter.
    if (isFloat)
    {
        float value = 0.0f;
        const std::uint32_t bits = LoadLittleEndian32(p);
        std::memcpy(&value, &bits, sizeof value);
        return CleanSample(value);
    }
    switch (bytesPerSample)
    {
    // 8-bit WAV is unsigned with 128 as silence: 0 gives -1 and 255 gives 0.9921875.
    case 1: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    // 16-bit is signed: -32768 gives exactly -1 and 32767 just under 1.
    case 2: return static_cast<float>(static_cast<std::int16_t>(LoadLittleEndian16(p))) / 32768.0f;
    default:
    {
        // 24 bits, three bytes (a fourth may lie past the buffer),
        // sign-extended from the top one.
        const std::uint32_t bits =
            std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
        // Shifting left then arithmetically right copies bit 23 into the top byte. For example,
        // bytes 00 00 80 give 0x800000, which becomes -8388608 and so -1.
        const std::int32_t value = static_cast<std::int32_t>(bits << 8) >> 8;
        return static_cast<float>(value) / 8388608.0f;
    }
    }
}

} // namespace

SoundStreamResult WavStream::Open(FilePointer file)
{
    std::unique_ptr<WavStream> stream(new WavStream);
    stream->file = std::move(file);
    std::string error = stream->ReadHeader();
    if (!error.empty())
    {
        return {nullptr, "WAV: " + error};
    }
    return {std::move(stream), {}};
}

std::string WavStream::ReadHeader()
{
    std::FILE* f = file.get();
    // The file size is used below to check that each chunk fits.
    if (std::fseek(f, 0, SEEK_END) != 0)
    {
        return "the file cannot be read";
    }
    const long fileSize = std::ftell(f);
    std::uint8_t riff[12];
    // The first 12 bytes are "RIFF", a size that is not used, and "WAVE".
    if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0 || std::fread(riff, 1, 12, f) != 12 ||
        std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    {
        return "no RIFF WAVE header";
    }
    bool formatSeen = false;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk)
    {
        std::uint8_t head[8];
        if (std::fread(head, 1, 8, f) != 8)
        {
            return formatSeen ? "no data chunk" : "no format chunk";
        }
        const std::uint32_t size = LoadLittleEndian32(head + 4);
        // start is the offset of the chunk's body, just after its 8-byte head.
        const long start = std::ftell(f);
        // The comparison is made in 64 bits so a 32-bit size near 4 GiB cannot wrap. For example,
        // fileSize 1000, start 44 and size 2000 are refused.
        if (start < 0 || static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(fileSize - start))
        {
            return std::memcmp(head, "data", 4) == 0 ? "the data chunk is truncated"
                                                     : "a chunk runs past the end of the file";
        }
        if (std::memcmp(head, "fmt ", 4) == 0)
        {
            // Rejects a second format chunk. It also requires at least the 16 bytes CheckFormat
            // reads and caps the allocation at kMaxFormatBytes.
            if (formatSeen || size < 16 || size > kMaxFormatBytes)
            {
                return "a bad format chunk";
            }
            std::vector<std::uint8_t> format(size);
            if (std::fread(format.data(), 1, size, f) != size)
            {
                return "the format chunk is truncated";
            }
            std::string error = CheckFormat(format);
            if (!error.empty())
            {
                return error;
            }
            formatSeen = true;
        }
        else if (std::memcmp(head, "data", 4) == 0)
        {
            if (!formatSeen)
            {
                return "the data chunk comes before the format chunk";
            }
            dataStart = start;
            // Integer division leaves out a partial last frame: a 10-byte chunk of 16-bit stereo
            // gives 2 frames. The file stays at start, so the first Read needs no seek.
            totalFrames = size / static_cast<std::uint32_t>(channels * bytesPerSample);
            return {};
        }
        // Chunks are padded to an even size.
        if (std::fseek(f, start + static_cast<long>(size + (size & 1)), SEEK_SET) != 0)
        {
            return "a chunk runs past the end of the file";
        }
    }
    return "more than " + std::to_string(kMaxChunks) + " chunks before the data";
}

std::string WavStream::CheckFormat(const std::vector<std::uint8_t>& chunk)
{
    // The caller guarantees at least 16 bytes, so offsets 0 to 15 are in bounds.
    std::uint16_t tag = LoadLittleEndian16(chunk.data());
    channels = LoadLittleEndian16(chunk.data() + 2);
    // Rates above 2^30 are capped so the value fits in int; the range check below then rejects
    // them.
    sampleRate = static_cast<int>(std::min<std::uint32_t>(LoadLittleEndian32(chunk.data() + 4), 1u << 30));
    const std::uint16_t blockAlign = LoadLittleEndian16(chunk.data() + 12);
    const std::uint16_t bits = LoadLittleEndian16(chunk.data() + 14);
    if (tag == kFormatExtensible)
    {
        // The sub-format GUID's first two bytes are the plain format tag.
        if (chunk.size() < 40)
        {
            return "a bad extensible format chunk";
        }
        tag = LoadLittleEndian16(chunk.data() + 24);
    }
    if (channels < 1 || channels > kMaxSoundChannels)
    {
        return "unsupported channel count " + std::to_string(channels);
    }
    if (sampleRate < kMinSoundRate || sampleRate > kMaxSoundRate)
    {
        return "unsupported sample rate " + std::to_string(sampleRate);
    }
    if (tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24))
    {
        encoding = Encoding::Pcm;
    }
    else if (tag == kFormatFloat && bits == 32)
    {
        encoding = Encoding::Float;
    }
    else
    {
        return "unsupported encoding (format " + std::to_string(tag) + ", " + std::to_string(bits) + " bits)";
    }
    bytesPerSample = bits / 8;
    // For example, stereo 24-bit must declare a block of 2 * 3 = 6 bytes.
    if (blockAlign != channels * bytesPerSample)
    {
        return "the block size does not match the format";
    }
    return {};
}

std::size_t WavStream::Read(float* stereo, std::size_t frameCount)
{
    // A frame spans all channels even though only the first two are kept.
    const std::size_t frameBytes = static_cast<std::size_t>(channels * bytesPerSample);
    const bool isFloat = encoding == Encoding::Float;
    std::size_t done = 0;
    while (done < frameCount && framesRead < totalFrames)
    {
        // Each fread is bounded by the frames still asked for, kReadFrames and the frames left in
        // the data chunk, so no chunk after the data is ever read as samples.
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>({frameCount - done, kReadFrames, totalFrames - framesRead}));
        bytes.resize(want * frameBytes);
        // With the frame as fread's element size, only whole frames are counted.
        const std::size_t got = std::fread(bytes.data(), frameBytes, want, file.get());
        for (std::size_t i = 0; i < got; ++i)
        {
            const std::uint8_t* frame = bytes.data() + i * frameBytes;
            const float left = SampleAt(frame, bytesPerSample, isFloat);
            const float right =
                channels > 1 ? SampleAt(frame + bytesPerSample, bytesPerSample, isFloat) : left;
            stereo[2 * (done + i)] = left;
            stereo[2 * (done + i) + 1] = right;
        }
        done += got;
        framesRead += got;
        // The header promised these frames, so a short read means the file ended or failed early.
        if (got < want)
        {
            failed = true;
            break;
        }
    }
    return done;
}

bool WavStream::Rewind()
{
    // framesRead goes back to zero so totalFrames again limits Read from the first frame.
    framesRead = 0;
    return std::fseek(file.get(), dataStart, SEEK_SET) == 0;
}

} // namespace Marrowvane

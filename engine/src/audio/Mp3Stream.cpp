#include "audio/Mp3Stream.h"

#include "audio/AudioFormat.h"
#include "audio/CleanSample.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>

namespace Marrowvane
{

namespace
{

constexpr std::size_t kReadFrames = 4096;
// Reads that end well but give nothing, in a row, before the file is taken
// for broken rather than spun on.
constexpr int kMaxEmptyReadsInARow = 64;

mpg123_ssize_t ReadBytes(void* source, void* buffer, std::size_t count)
{
    std::FILE* file = static_cast<std::FILE*>(source);
    const std::size_t got = std::fread(buffer, 1, count, file);
    return got < count && std::ferror(file) ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t SeekBytes(void* source, off_t offset, int whence)
{
    std::FILE* file = static_cast<std::FILE*>(source);
    if (offset > LONG_MAX || offset < LONG_MIN || std::fseek(file, static_cast<long>(offset), whence) != 0)
    {
        return -1;
    }
    return std::ftell(file);
}

// Since libmpg123 1.27 a no-op, before it required once per process.
bool InitLibrary()
{
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// Floats, at every rate the library decodes, mono or stereo; the voices and
// the music resample, as for every other format.
bool AskForFloats(mpg123_handle* decoder)
{
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    if (mpg123_format_none(decoder) != MPG123_OK)
    {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        if (mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
        {
            return false;
        }
    }
    return true;
}

// The exact length when LAME's Info header gave it (its encoder delay is
// known only from there); else -1.
std::int64_t PromisedFrames(mpg123_handle* decoder)
{
    long delay = -1;
    double unused = 0.0;
    if (mpg123_getstate(decoder, MPG123_ENC_DELAY, &delay, &unused) != MPG123_OK || delay < 0)
    {
        return -1;
    }
    const off_t length = mpg123_length(decoder);
    return length > 0 ? static_cast<std::int64_t>(length) : -1;
}

// Without a length in an Info header: whether the file goes on past the end
// of the last frame decoded with bytes that are no tag (ID3v1 "TAG", APE
// "APETAGEX", "LYRICS"), i.e. a last frame cut off. A file cut exactly
// between two frames cannot be told from a whole one.
bool EndsInPartOfAFrame(mpg123_handle* decoder, std::FILE* file)
{
    mpg123_frameinfo info{};
    const off_t lastFrame = mpg123_framepos(decoder);
    const long position = std::ftell(file);
    if (lastFrame < 0 || mpg123_info(decoder, &info) != MPG123_OK || position < 0 ||
        std::fseek(file, 0, SEEK_END) != 0)
    {
        return false;
    }
    const long size = std::ftell(file);
    const long end = static_cast<long>(lastFrame) + info.framesize;
    bool cut = false;
    if (size - end >= 4 && std::fseek(file, end, SEEK_SET) == 0)
    {
        std::array<char, 8> next{};
        const std::size_t got = std::fread(next.data(), 1, next.size(), file);
        const std::string_view start(next.data(), got);
        cut = !start.starts_with("TAG") && !start.starts_with("APETAGEX") && !start.starts_with("LYRICS");
    }
    std::fseek(file, position, SEEK_SET);
    return cut;
}

} // namespace

bool Mp3Stream::LooksLikeMp3(const std::uint8_t* magic, std::size_t size)
{
    if (size >= 3 && std::memcmp(magic, "ID3", 3) == 0)
    {
        return true;
    }
    if (size < 3 || magic[0] != 0xFF || (magic[1] & 0xE0) != 0xE0)
    {
        return false;
    }
    // A frame header's reserved values: version 01, layer 00, bit rate
    // 1111, sample rate 11. Without them a run of 0xFF bytes would pass.
    const int version = (magic[1] >> 3) & 3;
    const int layer = (magic[1] >> 1) & 3;
    const int bitRate = magic[2] >> 4;
    const int rate = (magic[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitRate != 15 && rate != 3;
}

Mp3Stream::~Mp3Stream()
{
    if (decoder != nullptr)
    {
        mpg123_delete(decoder);
    }
}

SoundStreamResult Mp3Stream::Open(FilePointer file)
{
    if (!InitLibrary())
    {
        return {nullptr, "MP3: the decoder could not start"};
    }
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream);
    stream->file = std::move(file);
    stream->decoder = mpg123_new(nullptr, nullptr);
    mpg123_handle* decoder = stream->decoder;
    // Quiet: problems are the engine's one warning, not the library's
    // lines. ID3v2 tags are skipped, never held: a tag may claim 256 MiB.
    if (decoder == nullptr ||
        mpg123_param(decoder, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_SKIP_ID3V2, 0.0) !=
            MPG123_OK ||
        !AskForFloats(decoder) ||
        mpg123_replace_reader_handle(decoder, ReadBytes, SeekBytes, nullptr) != MPG123_OK)
    {
        return {nullptr, "MP3: the decoder could not start"};
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open_handle(decoder, stream->file.get()) != MPG123_OK ||
        mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK)
    {
        return {nullptr, "MP3: not a readable MPEG audio stream"};
    }
    if (encoding != MPG123_ENC_FLOAT_32)
    {
        return {nullptr, "MP3: the decoder gives no float samples"};
    }
    if (channels < 1 || channels > 2)
    {
        return {nullptr, "MP3: unsupported channel count"};
    }
    if (rate < kMinSoundRate || rate > kMaxSoundRate)
    {
        return {nullptr, "MP3: unsupported sample rate " + std::to_string(rate)};
    }
    stream->channels = channels;
    stream->sampleRate = static_cast<int>(rate);
    stream->promisedFrames = PromisedFrames(decoder);
    return {std::move(stream), {}};
}

std::size_t Mp3Stream::Read(float* stereo, std::size_t frameCount)
{
    const std::size_t channelCount = static_cast<std::size_t>(channels);
    std::size_t done = 0;
    int emptyReads = 0;
    while (done < frameCount && !failed)
    {
        const std::size_t want = std::min(frameCount - done, kReadFrames);
        decoded.resize(want * channelCount);
        std::size_t bytes = 0;
        const int result = mpg123_read(decoder, reinterpret_cast<unsigned char*>(decoded.data()),
                                       decoded.size() * sizeof(float), &bytes);
        const std::size_t got = bytes / (sizeof(float) * channelCount);
        for (std::size_t i = 0; i < got; ++i)
        {
            const float left = CleanSample(decoded[i * channelCount]);
            stereo[2 * done] = left;
            stereo[2 * done + 1] = channels > 1 ? CleanSample(decoded[i * channelCount + 1]) : left;
            ++done;
        }
        framesRead += static_cast<std::int64_t>(got);
        if (result == MPG123_DONE)
        {
            failed =
                promisedFrames >= 0 ? framesRead < promisedFrames : EndsInPartOfAFrame(decoder, file.get());
            break;
        }
        // A new format part way (another rate or channel count) is a
        // broken file, as is any error the library gives up on.
        emptyReads = got == 0 ? emptyReads + 1 : 0;
        if (result != MPG123_OK || emptyReads > kMaxEmptyReadsInARow)
        {
            failed = true;
        }
    }
    return done;
}

bool Mp3Stream::Rewind()
{
    failed = false;
    framesRead = 0;
    return mpg123_seek(decoder, 0, SEEK_SET) == 0;
}

} // namespace Marrowvane

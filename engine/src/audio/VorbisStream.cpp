/*
 * Adapts libvorbisfile to SoundStream through stdio callbacks on the stream's own FILE. Open first
 * looks at the file's tail for an end-of-stream page, then opens the decoder and checks channels
 * and rate. Read pulls float blocks with ov_read_float, skips short runs of holes, and writes
 * interleaved stereo. It ends as failed on a decoder error, on a section whose format differs, or
 * at the end of a file cut short. Rewind clears failed and seeks to byte 0.
 */
#include "audio/VorbisStream.h"

#include "audio/AudioFormat.h"
#include "audio/CleanSample.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace Marrowvane
{

namespace
{

// A run of holes (lost pages) longer than this is taken for a broken file.
constexpr int kMaxHolesInARow = 64;

std::size_t ReadBytes(void* buffer, std::size_t size, std::size_t count, void* source)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(source));
}

int SeekBytes(void* source, ogg_int64_t offset, int whence)
{
    // fseek takes a long, so an offset outside that range cannot be passed on; -1 reports the seek
    // as failed to libvorbisfile.
    if (offset > LONG_MAX || offset < LONG_MIN)
    {
        return -1;
    }
    return std::fseek(static_cast<std::FILE*>(source), static_cast<long>(offset), whence);
}

long TellBytes(void* source)
{
    return std::ftell(static_cast<std::FILE*>(source));
}

// The FILE belongs to the stream, which closes it after ov_clear.
constexpr ov_callbacks kCallbacks{ReadBytes, SeekBytes, nullptr, TellBytes};

// An Ogg page is at most 27 + 255 + 255 * 255 bytes.
constexpr long kMaxPageBytes = 65307;

// Whether the last whole page in the file's last kMaxPageBytes * 2 bytes is
// an end-of-stream page: a file cut anywhere after its first pages is not.
// Leaves the file where it was.
bool EndsWithLastPage(std::FILE* file)
{
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0)
    {
        return true; // cannot look: let the decoder decide
    }
    const long size = std::ftell(file);
    // Two page maxima guarantee at least one whole page even when the tail starts mid-page. For
    // example, size 200,000 gives from = 200,000 - 130,614 = 69,386.
    const long from = std::max(0L, size - 2 * kMaxPageBytes);
    std::vector<char> tail(static_cast<std::size_t>(std::max(0L, size - from)));
    const bool read =
        std::fseek(file, from, SEEK_SET) == 0 && std::fread(tail.data(), 1, tail.size(), file) == tail.size();
    // The position is restored whether or not the read worked.
    std::fseek(file, start, SEEK_SET);
    if (!read || tail.empty())
    {
        // A failed read gives true, as above. An empty file gives false.
        return !read;
    }
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(tail.size()));
    bool lastIsEnd = false;
    if (buffer != nullptr)
    {
        std::copy(tail.begin(), tail.end(), buffer);
        ogg_sync_wrote(&sync, static_cast<long>(tail.size()));
        ogg_page page;
        // ogg_sync_pageout returns a positive value for each whole page, a negative value when it
        // skips bytes to resynchronise, and 0 when no whole page is left. lastIsEnd ends with the
        // flag of the last whole page.
        for (int result; (result = ogg_sync_pageout(&sync, &page)) != 0;)
        {
            if (result > 0)
            {
                lastIsEnd = ogg_page_eos(&page) != 0;
            }
        }
    }
    ogg_sync_clear(&sync);
    return lastIsEnd;
}

} // namespace

VorbisStream::~VorbisStream()
{
    // The decoder is cleared only if ov_open_callbacks succeeded. The file member is destroyed
    // after this body runs, so the FILE is closed afterwards.
    if (opened)
    {
        ov_clear(&vorbis);
    }
}

SoundStreamResult VorbisStream::Open(FilePointer file)
{
    std::unique_ptr<VorbisStream> stream(new VorbisStream);
    stream->file = std::move(file);
    // Done before ov_open_callbacks while the file is at its start; EndsWithLastPage puts it back
    // there.
    stream->endsWell = EndsWithLastPage(stream->file.get());
    if (ov_open_callbacks(stream->file.get(), &stream->vorbis, nullptr, 0, kCallbacks) != 0)
    {
        return {nullptr, "Ogg Vorbis: not a readable Vorbis stream"};
    }
    // Set before the format checks so a stream rejected below still has ov_clear run when it is
    // destroyed.
    stream->opened = true;
    const vorbis_info* info = ov_info(&stream->vorbis, -1);
    if (info == nullptr || info->channels < 1 || info->channels > kMaxSoundChannels)
    {
        return {nullptr, "Ogg Vorbis: unsupported channel count"};
    }
    if (info->rate < kMinSoundRate || info->rate > kMaxSoundRate)
    {
        return {nullptr, "Ogg Vorbis: unsupported sample rate " + std::to_string(info->rate)};
    }
    stream->channels = info->channels;
    stream->sampleRate = static_cast<int>(info->rate);
    return {std::move(stream), {}};
}

std::size_t VorbisStream::Read(float* stereo, std::size_t frameCount)
{
    std::size_t done = 0;
    int holes = 0;
    while (done < frameCount && !failed)
    {
        float** pcm = nullptr;
        int section = 0;
        // At most 4096 frames per call, which also keeps the count within int.
        const int want = static_cast<int>(std::min<std::size_t>(frameCount - done, 4096));
        const long got = ov_read_float(&vorbis, &pcm, want, &section);
        if (got == 0)
        {
            // The decoder reports a normal end even for a cut file, so endsWell decides whether
            // that end counts as failure.
            failed = !endsWell;
            break;
        }
        // Up to kMaxHolesInARow holes in a row are skipped. The next hole, or any other negative
        // result, gets a null info below and fails.
        if (got == OV_HOLE && ++holes <= kMaxHolesInARow)
        {
            continue;
        }
        const vorbis_info* info = got > 0 ? ov_info(&vorbis, section) : nullptr;
        // A chained section whose channel count or rate differs from the first section ends
        // playback as failed.
        if (info == nullptr || info->channels != channels || info->rate != sampleRate)
        {
            failed = true;
            break;
        }
        // Good data resets the count, so only consecutive holes add up.
        holes = 0;
        for (long i = 0; i < got; ++i)
        {
            const float left = CleanSample(pcm[0][i]);
            stereo[2 * done] = left;
            // Only the first two channels are used, and mono is copied to both sides.
            stereo[2 * done + 1] = channels > 1 ? CleanSample(pcm[1][i]) : left;
            ++done;
        }
    }
    return done;
}

bool VorbisStream::Rewind()
{
    // endsWell is left alone, so a cut file fails again each time it reaches its end.
    failed = false;
    return ov_raw_seek(&vorbis, 0) == 0;
}

} // namespace Marrowvane

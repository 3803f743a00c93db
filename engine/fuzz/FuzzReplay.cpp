// Fuzzes the input recording reader (--replay) with arbitrary bytes. Every
// frame it reads is written again with the recording writer; the rewritten
// recording must read back without error to the same text, so the reader
// takes nothing it cannot hand on and the writer writes nothing the reader
// refuses. Any difference aborts.
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace
{

using namespace Marrowvane;

// Reads text; the frames written again, or nothing when it holds an error.
bool Rewrite(std::string_view text, std::string& written)
{
    static const auto frame = std::make_unique<ReplayFrame>();
    *frame = ReplayFrame{};
    ReplayReader reader(text);
    written.clear();
    AppendReplayHeader(written);
    while (reader.Next(*frame))
    {
        AppendReplayFrame(written, frame->dt, frame->held, frame->events);
    }
    AppendReplayEnd(written, reader.Frames());
    return reader.Error().empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string once;
    if (!Rewrite(text, once))
    {
        return 0;
    }
    std::string twice;
    if (!Rewrite(once, twice) || twice != once)
    {
        std::fprintf(stderr, "A recording written again does not read back the same:\n%s\n---\n%s\n",
                     once.c_str(), twice.c_str());
        std::abort();
    }
    return 0;
}

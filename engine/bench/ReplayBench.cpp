// Input recordings: how fast a recording is checked before a replay starts,
// and what recording costs a frame.
#include "app/ReplayFormat.h"
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace Marrowvane;

// A busy frame: a pad connected and moving, a key held, the mouse moving,
// and a key or a button going down or up now and then.
void AppendBusyFrame(std::string& text, ReplayFrame& frame, int index)
{
    frame.events.ClearEvents();
    if (index == 0)
    {
        frame.events.AddPad(0, "Xbox Series X Controller");
    }
    if (index % 30 == 0)
    {
        frame.events.AddKey(index % 60 == 0 ? InputEventKind::KeyDown : InputEventKind::KeyUp, 39);
        frame.events.AddButton(InputEventKind::ButtonDown, 0, index % 1280, index % 720);
    }
    const float phase = static_cast<float>(index % 100) / 100.0f;
    frame.events.SetPadAxes(PadAxes{0, phase, -phase, 0.0f, 0.0078125f, phase, 0.0f});
    frame.held.keys[39] = index % 60 < 30;
    frame.held.mouseX = index % 1280;
    frame.held.mouseY = index % 720;
    AppendReplayFrame(text, 1.0f / 240.0f, frame.held, frame.events);
}

// Ten minutes at 240 frames a second.
constexpr int kFrames = 240 * 600;

std::string BusyRecording()
{
    auto frame = std::make_unique<ReplayFrame>();
    std::string text;
    AppendReplayHeader(text);
    for (int i = 0; i < kFrames; ++i)
    {
        AppendBusyFrame(text, *frame, i);
    }
    AppendReplayEnd(text, kFrames);
    return text;
}

void BM_CheckReplayTenMinutesAt240Fps(benchmark::State& state)
{
    const std::string text = BusyRecording();
    for (auto _ : state)
    {
        const std::string error = CheckReplay(text);
        benchmark::DoNotOptimize(error);
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["file MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_CheckReplayTenMinutesAt240Fps)->Unit(benchmark::kMillisecond);

void BM_RecordOneBusyFrame(benchmark::State& state)
{
    auto frame = std::make_unique<ReplayFrame>();
    std::string text;
    text.reserve(4096);
    AppendBusyFrame(text, *frame, 0); // connects the pad
    int index = 0;
    for (auto _ : state)
    {
        text.clear();
        AppendBusyFrame(text, *frame, index++ % 240 + 1);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_RecordOneBusyFrame);

} // namespace

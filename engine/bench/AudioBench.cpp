// The sound's costs: mixing 64 voices at 48 kHz stereo (processor time per
// second of audio, as a share of one core), streaming a 3-minute Ogg Vorbis
// file (time and memory), and the latency a played sound meets in the mixer.
#include "audio/AudioFormat.h"
#include "audio/Mixer.h"
#include "audio/MusicStream.h"
#include "audio/WavWriter.h"
#include "platform/AudioSink.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace Marrowvane;

constexpr std::size_t kFrameSamples = 800; // a 60 Hz frame at 48 kHz

std::shared_ptr<const SoundBuffer> Tone(int rate, double hertz, double seconds)
{
    auto sound = std::make_shared<SoundBuffer>();
    sound->sampleRate = rate;
    const auto frames = static_cast<std::size_t>(rate * seconds);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const auto value =
            static_cast<float>(0.2 * std::sin(6.283185307 * hertz * static_cast<double>(i) / rate));
        sound->samples.push_back(value);
        sound->samples.push_back(value);
    }
    return sound;
}

double ProcessorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// One iteration mixes one second of sound in frame-sized blocks.
void BM_Mix64VoicesOneSecond(benchmark::State& state)
{
    Mixer mixer;
    const auto sound = Tone(44100, 440.0, 1.0);
    for (int voice = 0; voice < 64; ++voice)
    {
        mixer.Play(voice, sound, {0.5f, (voice % 9) / 4.0f - 1.0f, 0.5f + voice / 64.0f}, true);
    }
    std::vector<std::int16_t> out(kFrameSamples * kMixChannels);
    const double start = ProcessorSeconds();
    for (auto _ : state)
    {
        for (int block = 0; block < kMixRate / static_cast<int>(kFrameSamples); ++block)
        {
            mixer.Mix(out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    const double perSecond = (ProcessorSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["core_percent"] = perSecond * 100.0;
}
BENCHMARK(BM_Mix64VoicesOneSecond)->Unit(benchmark::kMillisecond);

// A sound played in a frame is mixed from the first sample of that frame's
// block; it then waits only for the device's buffer.
void BM_PlayToFirstSample(benchmark::State& state)
{
    const auto sound = Tone(48000, 440.0, 0.1);
    std::vector<std::int16_t> out(kFrameSamples * kMixChannels);
    std::size_t offset = 0;
    for (auto _ : state)
    {
        Mixer mixer;
        mixer.Play(1, sound, {1.0f, 0.0f, 1.0f}, false);
        mixer.Mix(out);
        // The tone starts at 0: its first non-zero sample is its second.
        offset = 0;
        while (offset < kFrameSamples && out[2 * offset] == 0)
        {
            ++offset;
        }
    }
    state.counters["first_sample_offset"] = static_cast<double>(offset);
    state.counters["device_buffer_ms"] = 1000.0 * kDeviceBufferFrames / kMixRate;
    state.counters["frame_ms"] = 1000.0 * kFrameSamples / kMixRate;
}
BENCHMARK(BM_PlayToFirstSample);

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.starts_with("VmRSS:"))
        {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

// Three minutes of synthesised stereo music, encoded once by oggenc
// (vorbis-tools) into the temporary folder; empty when there is no encoder.
std::filesystem::path ThreeMinuteOgg()
{
    static const std::filesystem::path made = []
    {
        const auto folder = std::filesystem::temp_directory_path() / "marrowvane-bench-audio";
        std::filesystem::create_directories(folder);
        const auto wav = folder / "three-minutes.wav";
        const auto ogg = folder / "three-minutes.ogg";
        if (std::filesystem::exists(ogg))
        {
            return ogg;
        }
        WavWriter writer;
        writer.Open(wav);
        std::vector<std::int16_t> second(kMixRate * kMixChannels);
        for (int s = 0; s < 180; ++s)
        {
            for (int i = 0; i < kMixRate; ++i)
            {
                const double t = s + static_cast<double>(i) / kMixRate;
                const double chord = std::sin(6.283185307 * 220.0 * t) + std::sin(6.283185307 * 277.2 * t) +
                                     std::sin(6.283185307 * (330.0 + s % 4 * 20.0) * t);
                second[2 * i] = static_cast<std::int16_t>(6000 * chord);
                second[2 * i + 1] = static_cast<std::int16_t>(6000 * chord * (0.5 + 0.5 * std::sin(t)));
            }
            writer.Write(second);
        }
        writer.Finish();
        const std::string command = "oggenc -Q -q 4 '" + wav.string() + "' -o '" + ogg.string() + "'";
        const bool encoded = std::system(command.c_str()) == 0;
        std::filesystem::remove(wav);
        return encoded ? ogg : std::filesystem::path{};
    }();
    return made;
}

// One iteration streams the whole file through the mixer's music path.
void BM_StreamThreeMinuteOgg(benchmark::State& state)
{
    const std::filesystem::path ogg = ThreeMinuteOgg();
    if (ogg.empty())
    {
        state.SkipWithError("oggenc (Debian's vorbis-tools) is not installed");
        return;
    }
    std::vector<float> mix(kFrameSamples * kMixChannels);
    long growth = 0;
    for (auto _ : state)
    {
        const long before = ResidentKilobytes();
        SoundStreamResult opened = OpenSoundFile(ogg);
        if (!opened.stream)
        {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        MusicStream music(std::move(opened.stream), "bench", false, 0.0f);
        for (std::size_t block = 0; music.MixInto(mix.data(), kFrameSamples, 1.0f); ++block)
        {
            if (block % 1000 == 0)
            {
                growth = std::max(growth, ResidentKilobytes() - before);
            }
        }
    }
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(ogg)) / 1024.0;
    state.counters["rss_growth_kB"] = static_cast<double>(growth);
}
BENCHMARK(BM_StreamThreeMinuteOgg)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

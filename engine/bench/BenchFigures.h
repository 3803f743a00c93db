#pragma once

// Figures the side-by-side benchmarks print as ratios once every contender
// has run: processor seconds per iteration of each named figure, from the
// last (longest) run of it. Processor time, not wall time, where every
// contender runs on one thread: the ratios stay comparable on a busy machine.
// A contender that draws on several threads is timed by the wall clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace Marrowvane::Bench
{

// Heap allocations made through operator new so far in this process (the
// benchmark executable counts them; see SpriteBench.cpp).
std::uint64_t AllocationCount();

inline std::map<std::string, double>& Figures()
{
    static std::map<std::string, double> figures;
    return figures;
}

template <typename Body>
void Measure(benchmark::State& state, const std::string& name, Body body)
{
    const std::clock_t start = std::clock();
    for (auto _ : state)
    {
        body();
        benchmark::ClobberMemory();
    }
    const double elapsed = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    if (state.iterations() > 0)
    {
        Figures()[name] = elapsed / static_cast<double>(state.iterations());
    }
}

// Wall seconds per iteration, for a body that runs on several threads, whose
// processor time is the sum over them.
template <typename Body>
void MeasureWallTime(benchmark::State& state, const std::string& name, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        body();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
    {
        Figures()[name] = elapsed.count() / static_cast<double>(state.iterations());
    }
}

} // namespace Marrowvane::Bench

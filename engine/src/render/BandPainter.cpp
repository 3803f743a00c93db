/*
 * Paints a draw list into a surface by splitting its rows into bands that several threads replay
 * at once. Paint starts the helper threads lazily, threads minus one of them, publishes the list,
 * surface and band count under the mutex, and bumps frame to wake them; it then takes bands
 * itself. Bands are claimed through the atomic nextBand counter, so each band is replayed by
 * exactly one thread. Paint returns only after helpersBusy has been counted down to zero.
 * SetThreads and the destructor join the helpers, and the next Paint starts them again.
 */
#include "render/BandPainter.h"

#include <algorithm>

namespace Marrowvane
{
namespace
{

// Bands per thread: enough that threads finishing early take another band.
constexpr std::int32_t kBandsPerThread = 4;
// No band thinner than this: a sprite across two bands is set up twice.
constexpr std::int32_t kMinimumBandRows = 16;
// Below this many pixels waking the helpers costs more than it saves.
constexpr std::int64_t kMinimumBandedPixels = 256 * 256;

std::int32_t ThreadsFor(std::int32_t requested)
{
    if (requested > 0)
    {
        return requested;
    }
    // hardware_concurrency may report 0, so the max keeps at least one thread.
    return std::max(1, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
}

// Band i of count over height rows: as equal as whole rows allow.
RowBand BandOf(std::int32_t i, std::int32_t count, std::int32_t height)
{
    // The 64-bit product cannot overflow. For height 100 and count 3 the edges are 0, 33, 66 and
    // 100, giving bands of 33, 33 and 34 rows.
    const auto edge = [&](std::int32_t at)
    { return static_cast<std::int32_t>(std::int64_t{height} * at / count); };
    return RowBand{edge(i), edge(i + 1)};
}

} // namespace

BandPainter::BandPainter(std::int32_t threads) : threads(ThreadsFor(threads)) {}

BandPainter::~BandPainter()
{
    StopHelpers();
}

void BandPainter::SetThreads(std::int32_t requested)
{
    StopHelpers();
    threads = ThreadsFor(requested);
}

std::int32_t BandPainter::GetThreads() const
{
    return threads;
}

std::int32_t BandPainter::BandCount(std::int32_t width, std::int32_t height) const
{
    if (threads <= 1 || std::int64_t{width} * height < kMinimumBandedPixels)
    {
        return 1;
    }
    // With 8 threads and 720 rows, min(32, 45) gives 32 bands; a 256 by 256 surface gets min(32,
    // 16) = 16.
    return std::max(1, std::min(threads * kBandsPerThread, height / kMinimumBandRows));
}

void BandPainter::Paint(const DrawList& drawList, Surface& surface)
{
    const std::int32_t count = BandCount(surface.width, surface.height);
    if (count <= 1)
    {
        drawList.Replay(surface, RowBand{});
        return;
    }
    std::unique_lock lock(mutex);
    while (static_cast<std::int32_t>(helpers.size()) < threads - 1)
    {
        helpers.emplace_back([this] { Help(); });
    }
    list = &drawList;
    target = &surface;
    bands = count;
    nextBand.store(0, std::memory_order_relaxed);
    // Every helper counts down once per frame, including helpers that find no band left.
    helpersBusy = static_cast<std::int32_t>(helpers.size());
    ++frame;
    lock.unlock();
    wake.notify_all();
    TakeBands();
    lock.lock();
    finished.wait(lock, [this] { return helpersBusy == 0; });
}

void BandPainter::TakeBands()
{
    for (std::int32_t i = nextBand.fetch_add(1, std::memory_order_relaxed); i < bands;
         i = nextBand.fetch_add(1, std::memory_order_relaxed))
    {
        list->Replay(*target, BandOf(i, bands, target->height));
    }
}

void BandPainter::Help()
{
    std::uint64_t drawn = 0;
    std::unique_lock lock(mutex);
    for (;;)
    {
        // Comparing frame with the last drawn frame means a wake sent before this helper started
        // waiting is not lost, and a spurious wake does nothing.
        wake.wait(lock, [&] { return stopping || frame != drawn; });
        if (stopping)
        {
            return;
        }
        drawn = frame;
        lock.unlock();
        TakeBands();
        lock.lock();
        if (--helpersBusy == 0)
        {
            finished.notify_one();
        }
    }
}

void BandPainter::StopHelpers()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& helper : helpers)
    {
        helper.join();
    }
    helpers.clear();
    // This is reset only after every join, so a later Paint can start fresh helpers.
    stopping = false;
}

} // namespace Marrowvane

#pragma once

#include "image/Surface.h"
#include "render/DrawList.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Marrowvane
{

// Draws a frame's DrawList on every core: the surface is cut into horizontal
// bands, more than there are threads so that a band crowded with sprites does
// not hold the others up, and a small pool of persistent threads, the calling
// one among them, takes bands until none are left. Each band replays every
// command clipped to it, so the pixels are those of one thread. A surface too
// small to gain from it, or a single thread, is drawn on the calling thread.
//
// The helper threads start at the first frame drawn in bands, sleep on a
// condition variable between frames and are joined by the destructor. Paint
// is called from one thread at a time.
class BandPainter
{
public:
    // 0 threads: one for each core the machine has.
    explicit BandPainter(std::int32_t threads = 0);
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    // Joins any helpers; the next frame drawn in bands starts threads - 1.
    void SetThreads(std::int32_t threads);
    std::int32_t GetThreads() const;

    // How many bands Paint cuts a surface of that size into (1: no bands).
    std::int32_t BandCount(std::int32_t width, std::int32_t height) const;

    // Replays the list into the whole surface and returns when it is drawn.
    void Paint(const DrawList& list, Surface& target);

private:
    void StopHelpers();
    void Help();
    // Takes bands of the current frame until none are left.
    void TakeBands();

    std::int32_t threads;
    std::mutex mutex;
    std::condition_variable wake;     // a frame to draw, or stopping
    std::condition_variable finished; // the last helper left the frame
    // The frame being drawn; set under the mutex before helpers wake.
    const DrawList* list = nullptr;
    Surface* target = nullptr;
    std::int32_t bands = 0;
    std::atomic<std::int32_t> nextBand{0};
    std::uint64_t frame = 0;
    std::int32_t helpersBusy = 0;
    bool stopping = false;
    // Last, so that they are joined before what they use goes away.
    std::vector<std::thread> helpers;
};

} // namespace Marrowvane

// RenderThreads: which of a render's two streams of side work (writing the output file, measuring
// the loudness) run on threads beside the render's own, given how many threads it may keep busy.
// More threads than cores only take turns on them: with three on two cores, most first-order
// renders left one core idle for long stretches while two threads shared the other (58 ms where
// two threads take 42). So a render keeps at most its share of the cores busy: on one core
// everything runs in line; with one helper the stream that costs more goes beside, the other
// stays in line; with more, both go beside and the meters may take several threads. The costs
// are estimates per frame, in nanoseconds, of the work on the development machine; only their
// ratio matters.
// A pure function; called on the renderer's thread.
#pragma once

namespace VelmoraRender {

// Estimates of a render's side work per frame, for the choice below.
constexpr double kWriteNanosecondsPerSample = 1.0;   // a sample of the output into the page cache
constexpr double kMeterNanosecondsPerSample = 7.5;   // a channel of a measured signal (K-weighting)
constexpr double kTruePeakNanosecondsPerFrame = 45;  // the true peak of the headphone pair

struct SideWork {
    double writeCost = 0.0;  // per frame of the render
    double meterCost = 0.0;
};

struct ThreadPlan {
    bool writesBeside = false;
    int meterThreads = 0;  // 0: measured in line
};

// `threads`: the threads the render may keep busy, its own included; 0 for as many as the work
// can use. `meterThreads`: the most the meters can use (one per signal, at most a fixed number).
ThreadPlan planThreads(int threads, const SideWork& work, int meterThreads);

}  // namespace VelmoraRender

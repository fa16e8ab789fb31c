// LoudnessBehind: measures the loudness of a render's signals on a thread of its own, so that the
// K-weighting, the gating and the true peak run beside the encoding and the writing instead of in
// line with them. It owns one LoudnessMeter per signal (a source as read, W, the headphone pair)
// and a ring of chunk slots, a queue from one producer to its threads under one mutex: the render
// copies a chunk's samples of each signal into slot(), hands the slot over with submit() and
// fills the next, waiting only while every slot is queued. The signals are dealt out to the
// threads (signal s to thread s % threads), each thread feeds every slot to its meters in order,
// so every meter sees exactly the blocks it would have seen in line, and a slot is free again
// when every thread is done with it. A signal
// may bring fewer frames than the others in a chunk (a source that has ended brings none).
// Made with no threads (where the render keeps none free for it, RenderThreads), it has one slot
// and submit() measures it in line, on the caller's thread.
// Everything is allocated when it is made. Public calls: the renderer's thread only; meter()
// only after finish().
#pragma once

#include "LoudnessMeter.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VelmoraRender {

struct MeasuredSignal {
    int channels = 1;        // 1 or 2
    bool truePeak = false;   // also measure the true peak
};

class LoudnessBehind {
public:
    // Meters for `signals` at `sampleRate`; each slot holds up to `frames` frames of every signal;
    // at most `threads` threads (one per signal at most; 0: none, measured in line).
    LoudnessBehind(const std::vector<MeasuredSignal>& signals, int sampleRate, int frames, int slots, int threads);
    ~LoudnessBehind();
    LoudnessBehind(const LoudnessBehind&) = delete;
    LoudnessBehind& operator=(const LoudnessBehind&) = delete;

    int frames() const { return frames_; }

    // Where the next chunk's samples of channel `channel` of signal `signal` go; no meter reads it
    // until submit().
    float* slot(int signal, int channel);
    // How many frames of `signal` the next submit brings (0 .. frames()); 0 unless set.
    void setFrames(int signal, int frames);
    // Queues the slot and waits until the next one is free.
    void submit();
    // Waits until every queued slot is measured and stops the thread; the meters are final. The
    // destructor without it drops what is queued.
    void finish();

    const LoudnessMeter& meter(int signal) const { return *meters_[static_cast<std::size_t>(signal)]; }

    // Seconds the threads spent measuring, summed; read after finish().
    double measureSeconds() const { return measureSeconds_; }

private:
    struct Slot {
        std::vector<std::vector<float>> channels;  // per signal, channels x frames
        std::vector<int> frames;                   // per signal
    };
    void run(std::size_t thread);
    // Feeds signals first, first + step, ... of `slot` to their meters; returns the seconds taken.
    double measure(const Slot& slot, std::size_t first, std::size_t step);
    std::uint64_t measuredByAll() const;  // under mutex_
    void stopThreads();

    const int frames_;
    std::vector<MeasuredSignal> signals_;
    std::vector<std::unique_ptr<LoudnessMeter>> meters_;
    std::vector<Slot> slots_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // Counts of slots since the start, under mutex_; slot n lies at n % slots_.size().
    std::uint64_t submitted_ = 0;
    std::vector<std::uint64_t> measured_;  // per thread
    bool stop_ = false;
    double measureSeconds_ = 0.0;

    std::vector<std::thread> threads_;  // last: started once everything above is in place
};

}  // namespace VelmoraRender

/*
 * Feeds chunks of samples to one loudness meter per signal, either on worker threads or inside
 * submit(). The caller writes samples through slot(), gives their length with setFrames(), then
 * calls submit(), which moves on to the next slot of the ring. The mutex guards only the counters
 * and the stop flag; sample data passes between threads by the order in which those counters
 * advance.
 */
#include "LoudnessBehind.h"

#include <algorithm>
#include <chrono>

namespace VelmoraRender {

LoudnessBehind::LoudnessBehind(const std::vector<MeasuredSignal>& signals, int sampleRate, int frames, int slots,
                               int threads)
    : frames_(frames), signals_(signals), slots_(static_cast<std::size_t>(threads > 0 ? slots : 1))
{
    for (const MeasuredSignal& signal : signals_)
        meters_.push_back(std::make_unique<LoudnessMeter>(signal.channels, sampleRate, signal.truePeak, frames));
    for (Slot& slot : slots_) {
        for (const MeasuredSignal& signal : signals_)
            slot.channels.emplace_back(static_cast<std::size_t>(signal.channels) * static_cast<std::size_t>(frames));
        slot.frames.assign(signals_.size(), 0);
    }
    if (threads <= 0)
        return;  // measured in line
    // Three signals with eight threads requested give three threads; an empty signal list still
    // gives one.
    const std::size_t count = std::clamp<std::size_t>(static_cast<std::size_t>(threads), 1, std::max<std::size_t>(1, signals_.size()));
    measured_.assign(count, 0);
    threads_.reserve(count);
    for (std::size_t t = 0; t < count; ++t)
        threads_.emplace_back([this, t] { run(t); });
}

LoudnessBehind::~LoudnessBehind() { stopThreads(); }

void LoudnessBehind::stopThreads()
{
    {
        // Set under the mutex, so a worker that has just tested its wait condition cannot miss the
        // wake-up and leave join() hanging.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
}

// The slowest thread decides: counts of 5 and 3 give 3. Needs at least one worker, since measured_
// is empty without them.
std::uint64_t LoudnessBehind::measuredByAll() const { return *std::min_element(measured_.begin(), measured_.end()); }

// submitted_ changes only on this thread, so slot() may read it without the mutex.
float* LoudnessBehind::slot(int signal, int channel)
{
    Slot& slot = slots_[submitted_ % slots_.size()];
    return slot.channels[static_cast<std::size_t>(signal)].data() + static_cast<std::size_t>(channel) * frames_;
}

void LoudnessBehind::setFrames(int signal, int frames)
{
    slots_[submitted_ % slots_.size()].frames[static_cast<std::size_t>(signal)] = frames;
}

void LoudnessBehind::submit()
{
    const std::uint64_t count = slots_.size();
    if (threads_.empty()) {
        Slot& only = slots_.front();
        measureSeconds_ += measure(only, 0, 1);
        std::fill(only.frames.begin(), only.frames.end(), 0);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    ++submitted_;
    changed_.notify_all();
    // With three slots, submitted_ at 3 and the slowest thread at 0, slot 0 is still being read,
    // so this waits; once that thread reaches 1, slot 0 can be refilled.
    changed_.wait(lock, [&] { return submitted_ - measuredByAll() < count; });
    // The slot now free is filled anew: signals the next chunk does not set bring nothing.
    Slot& next = slots_[submitted_ % count];
    std::fill(next.frames.begin(), next.frames.end(), 0);
}

void LoudnessBehind::finish()
{
    if (threads_.empty())
        return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Drains the queue before stopping, because run() tests stop_ first and would leave queued
        // slots unmeasured.
        changed_.wait(lock, [this] { return measuredByAll() == submitted_; });
    }
    stopThreads();
}

void LoudnessBehind::run(std::size_t thread)
{
    const std::uint64_t count = slots_.size();
    const std::size_t step = measured_.size();  // fixed before the threads start
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return submitted_ > measured_[thread] || stop_; });
        if (stop_)
            return;  // finished with nothing queued, or abandoned by the destructor
        const std::uint64_t n = measured_[thread];
        lock.unlock();
        // Runs unlocked: submit() cannot hand slot n out again until measured_[thread] passes n
        // below.
        const double seconds = measure(slots_[n % count], thread, step);
        lock.lock();
        measured_[thread] = n + 1;
        measureSeconds_ += seconds;
        changed_.notify_all();
    }
}

double LoudnessBehind::measure(const Slot& slot, std::size_t first, std::size_t step)
{
    const auto start = std::chrono::steady_clock::now();
    const float* channels[2] = {nullptr, nullptr};
    // With five signals and two threads, thread 0 takes 0, 2, 4 and thread 1 takes 1, 3, so no
    // meter is shared.
    for (std::size_t s = first; s < signals_.size(); s += step) {
        if (slot.frames[s] == 0)
            continue;
        for (int c = 0; c < signals_[s].channels; ++c)
            channels[c] = slot.channels[s].data() + static_cast<std::size_t>(c) * frames_;
        meters_[s]->add(channels, slot.frames[s]);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace VelmoraRender

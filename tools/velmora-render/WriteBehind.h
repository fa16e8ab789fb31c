// WriteBehind: writes the renderer's interleaved chunks on a thread of its own, so that the next
// chunk is read, encoded, measured and interleaved while the last goes to the file. It owns a
// ring of chunk buffers, a single-producer single-consumer queue under one mutex: the renderer
// fills buffer(), hands it over with submit() and fills the next, waiting only while every buffer
// is queued; the thread writes them in order, one write call each. The thread sleeps whenever the
// queue is empty (spinning instead made both sides slower). From the first submit until wait()
// or finish() returns, only the writing thread touches the AmbisonicFileWriter. A write's failure
// (the writer's RenderError) is rethrown on the renderer's thread by the next submit, wait or
// finish; what was queued behind it is dropped. The destructor lets a write in progress end,
// drops the rest and stops the thread, so the file is never closed or discarded under a write.
// Made without a thread of its own (where the render keeps no thread free for it, RenderThreads),
// it writes each buffer in submit() on the caller's thread, and a failure is thrown from there.
// Everything is allocated when it is made. Public calls: the renderer's thread only.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace VelmoraRender {

class AmbisonicFileWriter;

class WriteBehind {
public:
    // `buffers` buffers of `frames` frames of `channels` samples for `writer`, which must
    // outlive this object; with `ownThread` false, one buffer written in line.
    WriteBehind(AmbisonicFileWriter& writer, int channels, int frames, int buffers, bool ownThread = true);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Frames a buffer holds.
    int frames() const { return frames_; }
    // The buffer to fill next; no write reads it.
    float* buffer() { return buffers_[submitted_ % buffers_.size()].data(); }
    // Queues `frames` frames (at most frames()) of buffer() for writing, and waits until the
    // next buffer is free.
    void submit(int frames);
    // Waits until every queued buffer is written; rethrows the failure of a write that failed.
    void wait();
    // Waits, then completes the file (AmbisonicFileWriter::finish) on the calling thread.
    void finish();

    // Seconds spent in writes on the writing thread; read it after wait() or finish().
    double writeSeconds() const { return writeSeconds_; }

private:
    void rethrowFailure();  // under mutex_
    void run();

    AmbisonicFileWriter& writer_;
    const int frames_;
    std::vector<std::vector<float>> buffers_;
    std::vector<int> filled_;  // frames in each queued buffer

    std::mutex mutex_;
    std::condition_variable changed_;
    // Counts of buffers since the start, under mutex_; buffer n lies at n % buffers_.size().
    std::uint64_t submitted_ = 0;
    std::uint64_t written_ = 0;  // a dropped buffer included
    bool stop_ = false;
    std::exception_ptr failure_;
    double writeSeconds_ = 0.0;

    std::thread thread_;  // last: started once everything above is in place; none in line
};

}  // namespace VelmoraRender

/*
 * Passes buffers between two threads by two growing counts: submit raises submitted_, run raises
 * written_, and the difference is what is queued or being written. Both sides sleep on one
 * condition variable, each with its own predicate. Without a thread both counts stay 0, so
 * buffer() keeps returning the single buffer.
 */
#include "WriteBehind.h"

#include "AmbisonicFileWriter.h"

#include <chrono>

namespace VelmoraRender {

WriteBehind::WriteBehind(AmbisonicFileWriter& writer, int channels, int frames, int buffers, bool ownThread)
    : writer_(writer),
      frames_(frames),
      buffers_(ownThread ? buffers : 1, std::vector<float>(static_cast<std::size_t>(channels) * frames)),
      filled_(buffers_.size(), 0)
{
    if (ownThread)
        thread_ = std::thread([this] { run(); });
}

WriteBehind::~WriteBehind()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that run cannot miss it between testing its predicate and
        // falling asleep.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void WriteBehind::rethrowFailure()
{
    if (failure_) {
        const std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

// submitted_ changes only on this thread, so buffer() may read it without the mutex.
void WriteBehind::submit(int frames)
{
    if (!thread_.joinable()) {
        const auto start = std::chrono::steady_clock::now();
        writer_.write(buffers_.front().data(), frames);
        writeSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return;
    }
    const std::uint64_t count = buffers_.size();
    std::unique_lock<std::mutex> lock(mutex_);
    filled_[submitted_ % count] = frames;
    ++submitted_;
    changed_.notify_all();
    // With 3 buffers, 5 submitted and 2 written, the next slot (5 % 3 = 2) still holds buffer 2,
    // so this waits until written_ is 3.
    changed_.wait(lock, [&] { return submitted_ - written_ < count || failure_; });
    rethrowFailure();
}

void WriteBehind::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return written_ == submitted_; });
    rethrowFailure();
}

void WriteBehind::finish()
{
    wait();
    writer_.finish();
}

void WriteBehind::run()
{
    const std::uint64_t count = buffers_.size();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return submitted_ > written_ || stop_; });
        if (stop_)
            return;
        const std::uint64_t n = written_;
        const bool write = !failure_;  // after a failure the render is over
        // Unlocked so that submit can queue during the write; slot n stays reserved until written_
        // moves past it.
        lock.unlock();
        std::exception_ptr failure;
        const auto start = std::chrono::steady_clock::now();
        if (write) {
            try {
                writer_.write(buffers_[n % count].data(), filled_[n % count]);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lock.lock();
        // Raised after a failed or skipped write too, or wait would never return.
        written_ = n + 1;
        if (failure)
            failure_ = failure;
        writeSeconds_ += seconds;
        changed_.notify_all();
    }
}

}  // namespace VelmoraRender

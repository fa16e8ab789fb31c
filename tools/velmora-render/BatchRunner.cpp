/*
 * Spreads jobs over threads that draw indices from one shared counter, and collects an outcome per
 * job in list order. One mutex in runBatch guards the counter, the progress figures and the hook
 * calls, while the rendering itself runs outside it. Separately, serializedLifetimes wraps an
 * encoder factory so that creation and destruction take turns under a mutex of their own, which
 * the factory and its encoders share.
 */
#include "BatchRunner.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace VelmoraRender {

namespace {

class SerializedEncoder : public BlockEncoder {
public:
    SerializedEncoder(std::unique_ptr<BlockEncoder> inner, std::shared_ptr<std::mutex> lock)
        : inner_(std::move(inner)), lock_(std::move(lock))
    {
    }
    // The encoder is released in the body, while the guard is held. Left to the member's own
    // destruction it would go after the guard had let go, and could overlap with another thread's
    // creation or release.
    ~SerializedEncoder() override
    {
        std::lock_guard<std::mutex> guard(*lock_);
        inner_.reset();
    }
    bool setState(const std::vector<std::uint8_t>& blob) override { return inner_->setState(blob); }
    std::vector<std::uint8_t> state() override { return inner_->state(); }
    bool bypassed() override { return inner_->bypassed(); }
    void setPosition(double x, double y) override { inner_->setPosition(x, y); }
    void process(const float* input, float* const* outputs, int frames) override
    {
        inner_->process(input, outputs, frames);
    }

private:
    std::unique_ptr<BlockEncoder> inner_;
    std::shared_ptr<std::mutex> lock_;
};

}  // namespace

// Each call makes a new mutex, so encoders take turns only with those from the same returned
// factory. Shared ownership keeps the mutex alive for encoders that outlast the factory.
EncoderFactory serializedLifetimes(EncoderFactory factory)
{
    auto lock = std::make_shared<std::mutex>();
    return [factory = std::move(factory), lock](const EncoderSetup& setup) -> std::unique_ptr<BlockEncoder> {
        std::unique_ptr<BlockEncoder> inner;
        {
            std::lock_guard<std::mutex> guard(*lock);
            inner = factory(setup);
        }
        return std::make_unique<SerializedEncoder>(std::move(inner), lock);
    };
}

std::vector<JobOutcome> runBatch(const std::vector<BatchJob>& jobs, int workers, const JobRenderer& render,
                                 const BatchHooks& hooks)
{
    std::vector<JobOutcome> outcomes(jobs.size());
    // Eight workers for three jobs give 3 threads; an empty list still gives 1, which finds no job
    // and returns.
    const int threads = std::max(1, std::min(workers, static_cast<int>(jobs.size())));
    std::mutex lock;
    std::size_t next = 0;
    std::vector<double> running(static_cast<std::size_t>(threads), 0.0);  // per worker: its job's progress
    BatchProgress progress;
    progress.jobs = static_cast<int>(jobs.size());

    const auto interrupted = [&] { return hooks.interrupted != nullptr && *hooks.interrupted; };
    // Under the lock.
    const auto report = [&] {
        if (!hooks.progress)
            return;
        // With 4 jobs, one finished and two running at 0.5 and 0.25, the fraction is 1.75 / 4 =
        // 0.4375.
        double done = progress.finished;
        for (double r : running)
            done += r;
        progress.fraction = progress.jobs > 0 ? done / progress.jobs : 1.0;
        hooks.progress(progress);
    };

    const auto work = [&](std::size_t worker) {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard<std::mutex> guard(lock);
                // Testing and taking the index under one lock gives each job to a single worker.
                // Jobs left after an interrupt keep started == false in their outcomes.
                if (next >= jobs.size() || interrupted())
                    return;
                index = next++;
            }
            RenderHooks renderHooks;
            renderHooks.interrupted = hooks.interrupted;
            renderHooks.progress = [&, worker](double rendered, double total) {
                // The mutex is not recursive, so render must be called without it, and a hook must
                // not call back into these functions.
                std::lock_guard<std::mutex> guard(lock);
                running[worker] = total > 0.0 ? std::min(1.0, rendered / total) : 0.0;
                report();
            };
            if (hooks.warning)
                renderHooks.warning = [&, index](const std::string& warning) {
                    std::lock_guard<std::mutex> guard(lock);
                    hooks.warning(index, warning);
                };

            JobOutcome outcome;
            outcome.started = true;
            // An exception that left a thread's function would end the program, so failures become
            // outcomes here.
            try {
                outcome.report = render(jobs[index], renderHooks);
                outcome.succeeded = true;
            } catch (const RenderError& e) {
                outcome.code = e.code();
                outcome.message = e.what();
            } catch (const std::exception& e) {
                outcome.code = ExitCode::internalError;
                outcome.message = e.what();
            }

            std::lock_guard<std::mutex> guard(lock);
            // Cleared in the same locked step that counts the job as finished, or the next report
            // would count it twice.
            running[worker] = 0.0;
            ++progress.finished;
            if (!outcome.succeeded)
                ++progress.failed;
            outcomes[index] = std::move(outcome);
            if (hooks.finished)
                hooks.finished(index, outcomes[index]);
            report();
        }
    };

    if (threads == 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        try {
            // Each thread gets its own copy of work, but the copies refer to this function's
            // locals, so every started thread must be joined before returning.
            for (int t = 0; t < threads; ++t)
                pool.emplace_back(work, static_cast<std::size_t>(t));
        } catch (const std::system_error&) {
            // The system gives no more threads: the ones that started take all the jobs.
            if (pool.empty())
                work(0);
        }
        for (std::thread& thread : pool)
            thread.join();
    }
    return outcomes;
}

}  // namespace VelmoraRender

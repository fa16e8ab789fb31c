// The batch runner: every job runs once on one of the workers, failures are kept apart, an
// interrupt stops the batch, and encoders are made and released one at a time.
#include "BatchRunner.h"
#include "ReferenceEncoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace VelmoraRender;

namespace {

// The tests hand runBatch jobs that carry nothing but a name, together with a renderer of their
// own, so scheduling and error handling are checked without rendering audio. A renderer recognises
// its job by that name, and what it returns or throws comes back in the outcome at the job's
// index. The last test leaves runBatch aside and checks the factory wrapper that guards the making
// and release of encoders.
std::vector<BatchJob> jobsNamed(int count)
{
    std::vector<BatchJob> jobs(count);
    for (int i = 0; i < count; ++i)
        jobs[i].name = "job" + std::to_string(i);
    return jobs;
}

}  // namespace

// Jobs whose name ends in 3 or 7 fail, one with a render error and one with another exception;
// the rest report back the frames they were given. Four workers really run side by side: the
// first four jobs wait for each other before they finish.
TEST(BatchRunner, RunsEveryJobOnceSideBySideAndKeepsFailuresApart)
{
    std::vector<BatchJob> jobs = jobsNamed(10);
    // Guards the counter, the maximum and the thread ids, which the workers change from inside the
    // renderer.
    std::mutex lock;
    std::condition_variable changed;
    int waiting = 0;
    int mostAtOnce = 0;
    std::set<std::thread::id> threads;
    std::vector<int> progressSeen;
    const JobRenderer render = [&](const BatchJob& job, const RenderHooks& hooks) {
        // Drops the three letters of "job": "job7" gives 7.
        const int index = std::stoi(job.name.substr(3));
        {
            std::unique_lock<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
            if (index < 4) {
                ++waiting;
                mostAtOnce = std::max(mostAtOnce, waiting);
                changed.notify_all();
                // Waiting releases the lock, so the other jobs can get in and be counted. The 20
                // second limit keeps the test from hanging if four jobs never meet.
                changed.wait_for(guard, std::chrono::seconds(20), [&] { return waiting == 4; });
            }
        }
        // Called after the lock is released, and before the failures, so jobs 3 and 7 have also
        // reported half their work when they throw.
        hooks.progress(0.5, 1.0);
        if (index == 3)
            throw RenderError(ExitCode::inputUnreadable, "cannot read " + job.name + ".wav");
        if (index == 7)
            throw std::runtime_error("out of luck");
        RenderReport report;
        // The index serves as the result, so a report stored under the wrong job shows up below.
        report.frames = index;
        return report;
    };
    std::vector<std::size_t> finishedOrder;
    BatchHooks hooks;
    // Neither this vector nor progressSeen has a lock: the test relies on runBatch making these
    // calls one at a time.
    hooks.finished = [&](std::size_t job, const JobOutcome&) { finishedOrder.push_back(job); };
    hooks.progress = [&](const BatchProgress& p) {
        EXPECT_EQ(p.jobs, 10);
        EXPECT_GE(p.fraction, 0.0);
        EXPECT_LE(p.fraction, 1.0);
        progressSeen.push_back(p.finished);
    };

    const std::vector<JobOutcome> outcomes = runBatch(jobs, 4, render, hooks);
    ASSERT_EQ(outcomes.size(), 10u);
    EXPECT_EQ(mostAtOnce, 4);
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_EQ(finishedOrder.size(), 10u);
    // Ten calls and ten different indices together mean that each job finished exactly once.
    EXPECT_EQ(std::set<std::size_t>(finishedOrder.begin(), finishedOrder.end()).size(), 10u);
    // Failed jobs count as finished too: the last value is 10 although only eight succeed.
    EXPECT_EQ(progressSeen.back(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(outcomes[i].started) << i;
        EXPECT_EQ(outcomes[i].succeeded, i != 3 && i != 7) << i;
        if (outcomes[i].succeeded) {
            EXPECT_EQ(outcomes[i].report.frames, i);
        }
    }
    EXPECT_EQ(outcomes[3].code, ExitCode::inputUnreadable);
    EXPECT_EQ(outcomes[3].message, "cannot read job3.wav");
    // An exception other than RenderError carries no exit code, so it is recorded as an internal
    // error with its own text kept.
    EXPECT_EQ(outcomes[7].code, ExitCode::internalError);
    EXPECT_EQ(outcomes[7].message, "out of luck");
}

// One worker renders on the caller's thread, in order; after an interrupt no job starts.
TEST(BatchRunner, StopsTakingJobsAfterAnInterrupt)
{
    // The type a signal handler may write. The test sets it from inside job1 instead of raising a
    // signal.
    volatile std::sig_atomic_t interrupted = 0;
    std::vector<std::string> ran;
    const JobRenderer render = [&](const BatchJob& job, const RenderHooks& hooks) {
        // Compares addresses: the renderer must get the caller's own flag, so that a change made
        // during a render is seen.
        EXPECT_EQ(hooks.interrupted, &interrupted);
        ran.push_back(job.name);
        if (job.name == "job1") {
            interrupted = 1;
            throw RenderError(ExitCode::interrupted, "interrupted; nothing was written");
        }
        return RenderReport{};
    };
    BatchHooks hooks;
    hooks.interrupted = &interrupted;
    const std::thread::id caller = std::this_thread::get_id();
    // Wraps the renderer to check the thread as well. With everything on the caller's thread, the
    // list of names needs no lock.
    const std::vector<JobOutcome> outcomes = runBatch(jobsNamed(4), 1, [&](const BatchJob& job, const RenderHooks& h) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        return render(job, h);
    }, hooks);
    EXPECT_EQ(ran, (std::vector<std::string>{"job0", "job1"}));
    EXPECT_TRUE(outcomes[0].succeeded);
    EXPECT_EQ(outcomes[1].code, ExitCode::interrupted);
    // Jobs that never ran still have an outcome at their index, marked as not started.
    EXPECT_FALSE(outcomes[2].started);
    EXPECT_FALSE(outcomes[3].started);
}

// Eight threads making and dropping encoders: never two lifetimes changing at once.
TEST(BatchRunner, EncodersAreMadeAndReleasedOneAtATime)
{
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // Calls enter() at the end of construction and at the start of destruction, so both ends of a
    // lifetime are watched. process() is not, and may overlap between threads.
    class Watched : public ReferenceEncoder {
    public:
        Watched(const EncoderSetup& setup, std::atomic<int>& inside, std::atomic<bool>& overlapped)
            : ReferenceEncoder(setup), inside_(inside), overlapped_(overlapped)
        {
            enter();
        }
        ~Watched() override { enter(); }

    private:
        void enter()
        {
            // fetch_add returns the value before the addition: the first thread in gets 0, and a
            // second one arriving before it leaves gets 1 and records the overlap.
            if (inside_.fetch_add(1) != 0)
                overlapped_ = true;
            // Stretches the short moment inside, so that lifetimes which are not serialized would
            // be likely to meet.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            inside_.fetch_sub(1);
        }
        std::atomic<int>& inside_;
        std::atomic<bool>& overlapped_;
    };
    // The return type is spelled out because the lambda would otherwise return a pointer to
    // Watched, not to BlockEncoder.
    const EncoderFactory factory = serializedLifetimes([&](const EncoderSetup& setup) -> std::unique_ptr<BlockEncoder> {
        return std::make_unique<Watched>(setup, inside, overlapped);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                // Released at the end of each round, so the threads make and drop 8 * 10 = 80
                // encoders while competing with each other.
                auto encoder = factory(EncoderSetup{});
                std::vector<float> in(64, 0.1f), out(16 * 64);
                std::vector<float*> outs;
                // One buffer holds 16 channels of 64 samples in a row: channel 15 starts at 960
                // and ends at 1024, the buffer's size.
                for (int c = 0; c < 16; ++c)
                    outs.push_back(out.data() + 64 * c);
                encoder->process(in.data(), outs.data(), 64);
            }
        });
    // The threads use the factory and both atomics by reference, so they must end before the
    // result is read and the locals go.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
}

// BatchRunner: renders a list of jobs on worker threads. Each worker takes the next job that no
// one has taken, renders it with its own encoders (instances are never shared between workers),
// and goes on; a job that fails is recorded with its reason and does not stop the others. After
// an interrupt no new job starts and the running ones stop at their next chunk.
// The caller's thread starts the workers and waits for them (with one worker it renders the jobs
// itself). The hooks run on the workers, one at a time under the runner's lock.
#pragma once

#include "RenderEncoder.h"
#include "RenderError.h"
#include "RenderOptions.h"
#include "Renderer.h"

#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace VelmoraRender {

struct BatchJob {
    std::string name;       // how messages name the job
    RenderOptions options;  // one render, as the command line would give it
};

struct JobOutcome {
    bool started = false;
    bool succeeded = false;
    ExitCode code = ExitCode::success;
    std::string message;  // the reason it failed
    RenderReport report;  // when it succeeded
};

struct BatchProgress {
    int jobs = 0;
    int finished = 0;  // succeeded or failed
    int failed = 0;
    double fraction = 0.0;  // of all the work, counting the running jobs' progress
};

struct BatchHooks {
    std::function<void(std::size_t job, const JobOutcome& outcome)> finished;
    std::function<void(std::size_t job, const std::string& warning)> warning;
    std::function<void(const BatchProgress& progress)> progress;
    const volatile std::sig_atomic_t* interrupted = nullptr;
};

// Renders one job; throws RenderError (or any exception) when it fails.
using JobRenderer = std::function<RenderReport(const BatchJob& job, const RenderHooks& hooks)>;

// Runs every job on min(workers, jobs) threads (workers >= 1); the outcomes in the jobs' order.
std::vector<JobOutcome> runBatch(const std::vector<BatchJob>& jobs, int workers, const JobRenderer& render,
                                 const BatchHooks& hooks = {});

// The encoders of `factory`, made and destroyed one at a time across all threads, as a host
// makes and releases plug-in instances from one thread; everything in between runs in parallel.
EncoderFactory serializedLifetimes(EncoderFactory factory);

}  // namespace VelmoraRender

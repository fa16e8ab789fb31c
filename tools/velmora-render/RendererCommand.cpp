#include "RendererCommand.h"

#include "BatchFile.h"
#include "BatchRunner.h"
#include "CommandLine.h"
#include "LoudnessMeter.h"
#include "OutputFolders.h"
#include "PendingFile.h"
#include "ProgressBar.h"
#include "RenderError.h"
#include "RenderFiles.h"
#include "Renderer.h"
#include "SceneFile.h"

#include <csignal>
#include <sched.h>
#include <cstdio>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace VelmoraRender {

namespace {

// volatile sig_atomic_t is a type that a signal handler may write portably. The hooks carry its
// address into the render.
volatile std::sig_atomic_t interruptRequested = 0;

// Does nothing but set the flag, since very little is allowed inside a signal handler; the render
// notices it before its next chunk.
extern "C" void requestInterrupt(int) { interruptRequested = 1; }

// Installs the handlers for one run and puts the previous ones back afterwards. SIGPIPE is
// ignored meanwhile: when the reader of a FIFO output goes away, the write fails and the render
// ends with that error (removing its unfinished files) instead of dying at once. An output FIFO
// that waits for its reader stops waiting when the flag is set.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interruptRequested = 0;
        previousInt_ = std::signal(SIGINT, requestInterrupt);
        previousTerm_ = std::signal(SIGTERM, requestInterrupt);
        previousPipe_ = std::signal(SIGPIPE, SIG_IGN);
        PendingFile::stopWaitingWhen(&interruptRequested);
    }
    ~InterruptGuard()
    {
        PendingFile::stopWaitingWhen(nullptr);
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
        std::signal(SIGPIPE, previousPipe_);
    }

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
    void (*previousPipe_)(int);
};

std::string decibels(double level)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", toDecibels(level));
    return text;
}

// "; channel 1 of 2; --channel N chooses" for each source taken from the first of several
// channels without being asked for (in a scene or batch file, by its key "channel").
std::string channelsNotChosen(const RenderOptions& options, const RenderReport& report, bool fromCommandLine)
{
    std::string note;
    for (std::size_t i = 0; i < options.sources.size() && i < report.sourceChannels.size(); ++i) {
        const SourceRequest& source = options.sources[i];
        if (source.pick.kind != ChannelPick::Kind::first || report.sourceChannels[i] < 2)
            continue;
        note += options.sources.size() == 1 ? "; " : (note.empty() ? "; " : ", ") + source.file + ": ";
        note += "channel 1 of " + std::to_string(report.sourceChannels[i]);
    }
    if (!note.empty())
        note += fromCommandLine ? "; --channel N chooses" : "; \"channel\" chooses";
    return note;
}

std::string summaryOf(const RenderOptions& options, const RenderReport& report, bool fromCommandLine)
{
    const double seconds = static_cast<double>(report.frames) / report.sampleRate;
    const double speed = report.timings.total > 0.0 ? seconds / report.timings.total : 0.0;
    char rate[96];
    std::snprintf(rate, sizeof rate, "rendered %.3f s (%d Hz, %d source%s", seconds, report.sampleRate, report.sources,
                  report.sources == 1 ? "" : "s");
    char took[96];
    std::snprintf(took, sizeof took, " channels %s, in %.3f s (%.0fx real time);", report.layout.convention.c_str(),
                  report.timings.total, speed);
    // The names go in whole, however long they are.
    std::string line = rate + channelsNotChosen(options, report, fromCommandLine) + ") into " + options.output + ", " +
                       std::to_string(report.layout.channels) + took;
    line += " peak/RMS dBFS";
    for (std::size_t n = 0; n < report.orderLevels.size(); ++n)
        line += std::string(n == 0 ? " " : ", ") + "order " + std::to_string(n) + " " +
                decibels(report.orderLevels[n].peak) + "/" + decibels(report.orderLevels[n].rms);
    return line;
}

// "loudness: source -23.0 LUFS, W -23.0 LUFS, headphones -20.4 LUFS, true peak -8.1 dBTP"
std::string loudnessOf(const RenderReport& report)
{
    const LoudnessReport& l = report.loudness;
    std::string line = l.sources.size() == 1 ? "loudness: source " : "loudness: sources ";
    for (std::size_t i = 0; i < l.sources.size(); ++i)
        line += (i == 0 ? "" : ", ") + loudnessText(l.sources[i]);
    line += ", W " + loudnessText(l.w);
    if (l.headphones)
        line += ", headphones " + loudnessText(l.headphonesLufs) + ", true peak " + truePeakText(l.headphonesTruePeak);
    return line;
}

std::string timingOf(const RenderTimings& t, const char* after = "")
{
    // With a headphone file: which decoder made its filters and how long that took.
    char filters[80] = "";
    if (!t.headphoneDecoder.empty())
        std::snprintf(filters, sizeof filters, " (%s filters %.3f s)", t.headphoneDecoder.c_str(), t.headphoneFilters);
    // Work on a thread of its own says how long the render waited for it; work in line is all waited for.
    const auto where = [](bool beside, double waited) {
        char text[64] = "in line";
        if (beside)
            std::snprintf(text, sizeof text, "beside the rest, %.3f s waited for", waited);
        return std::string(text);
    };
    char text[480];
    std::snprintf(text, sizeof text,
                  "timing: encoder %.3f s, reading %.3f s, mixing and levels %.3f s, writing %.3f s (%s), plot %.3f s, "
                  "headphones %.3f s%s, loudness %.3f s (%s), total %.3f s%s",
                  t.encode, t.read, t.mix, t.write, where(t.writesBeside, t.writeWaited).c_str(), t.plot,
                  t.headphones, filters, t.loudness, where(t.loudnessBeside, t.loudnessWaited).c_str(), t.total,
                  after);
    return text;
}

// The names of every file a render writes.
std::vector<std::string> outputPaths(const RenderOptions& options)
{
    std::vector<std::string> paths;
    for (const RenderFile& file : filesWritten(options))
        paths.push_back(file.path);
    return paths;
}

// The cores this process may run on (a user who limits it with taskset or a cgroup's cpuset
// expects no more workers than that), or all the machine's when the system does not say.
int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string jobLabel(const std::vector<BatchJob>& jobs, std::size_t index)
{
    // Indices count from 0 in the code and from 1 in messages.
    return "job " + std::to_string(index + 1) + " (" + jobs[index].name + ")";
}

// --batch: every job rendered on the workers, each reported as it ends, then the batch's line.
int runBatchCommand(const CommandLine& command, const EncoderFactory& factory, Console console)
{
    const auto started = std::chrono::steady_clock::now();
    const RenderOptions& shared = command.options;
    const std::vector<BatchJob> jobs = readBatchFile(command.batchFile, shared);
    const int cores = usableCores();
    const int workers = command.workers > 0 ? command.workers : cores;
    // Each running job keeps its share of the cores busy, at least its own thread.
    const int threadsPerJob = std::max(1, cores / std::max(1, std::min<int>(workers, static_cast<int>(jobs.size()))));

    InterruptGuard guard;
    // Removed after the batch where they stayed empty (every job writing into them failed).
    std::vector<std::string> outputs;
    for (const BatchJob& job : jobs)
        for (const std::string& path : outputPaths(job.options))
            outputs.push_back(path);
    const OutputFolders folders(outputs);
    std::unique_ptr<ProgressBar> bar;
    BatchHooks hooks;
    hooks.interrupted = &interruptRequested;
    if (console.errIsTerminal && !shared.quiet)
        hooks.progress = [&](const BatchProgress& p) {
            if (!bar)
                bar = std::make_unique<ProgressBar>(console.err, 0.0);
            bar->show(p.fraction, std::to_string(p.finished) + " of " + std::to_string(p.jobs) + " jobs done" +
                                      (p.failed > 0 ? ", " + std::to_string(p.failed) + " failed" : ""));
        };
    hooks.warning = [&](std::size_t job, const std::string& text) {
        if (bar)
            bar->finish();
        console.err << "velmora-render: warning: " << jobLabel(jobs, job) << ": " << text << '\n';
    };
    hooks.finished = [&](std::size_t job, const JobOutcome& outcome) {
        if (bar)
            bar->finish();
        if (!outcome.succeeded) {
            console.err << "velmora-render: error: " << jobLabel(jobs, job) << ": " << outcome.message << '\n';
        } else if (!shared.quiet) {
            console.out << jobLabel(jobs, job) << ": " << summaryOf(jobs[job].options, outcome.report, false) << '\n'
                        << jobLabel(jobs, job) << ": " << loudnessOf(outcome.report) << '\n';
        }
    };

    // Each worker makes its own instances; making and releasing them goes one at a time, as a
    // host does it from one thread.
    const EncoderFactory serialized = serializedLifetimes(factory);
    const JobRenderer renderJob = [&serialized, threadsPerJob](const BatchJob& job, const RenderHooks& renderHooks) {
        RenderOptions options = job.options;
        options.threads = threadsPerJob;
        if (!options.sceneFile.empty() && options.sources.empty())
            options.sources = readSceneFile(options.sceneFile);
        return render(options, serialized, renderHooks);
    };
    const std::vector<JobOutcome> outcomes = runBatch(jobs, workers, renderJob, hooks);
    bar.reset();

    int rendered = 0;
    std::string failed;
    RenderTimings sum;
    // Summed, work is beside the rest where any job had it there.
    sum.writesBeside = sum.loudnessBeside = false;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const JobOutcome& o = outcomes[i];
        if (o.succeeded) {
            ++rendered;
            const RenderTimings& t = o.report.timings;
            sum.writesBeside = sum.writesBeside || t.writesBeside;
            sum.loudnessBeside = sum.loudnessBeside || t.loudnessBeside;
            for (auto [into, from] : {std::pair{&sum.encode, t.encode}, {&sum.read, t.read}, {&sum.mix, t.mix},
                                      {&sum.write, t.write}, {&sum.writeWaited, t.writeWaited}, {&sum.plot, t.plot},
                                      {&sum.headphones, t.headphones}, {&sum.headphoneFilters, t.headphoneFilters},
                                      {&sum.loudness, t.loudness}, {&sum.loudnessWaited, t.loudnessWaited},
                                      {&sum.total, t.total}})
                *into += from;
            if (!t.headphoneDecoder.empty())
                sum.headphoneDecoder = sum.headphoneDecoder.empty() || sum.headphoneDecoder == t.headphoneDecoder
                                           ? t.headphoneDecoder
                                           : "headphone";
        } else if (o.started && o.code != ExitCode::interrupted) {
            failed += (failed.empty() ? "" : ", ") + jobLabel(jobs, i);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int failures = static_cast<int>(outcomes.size()) - rendered;
    char line[160];
    std::snprintf(line, sizeof line, "batch: %d of %zu jobs rendered on %d worker%s in %.3f s", rendered, jobs.size(),
                  std::min<int>(workers, static_cast<int>(jobs.size())), workers == 1 ? "" : "s", seconds);
    if (!shared.quiet || failures > 0)
        (failures > 0 ? console.err : console.out)
            << line << (failed.empty() ? "" : "; failed: " + failed) << '\n';
    if (shared.timing)
        console.err << timingOf(sum, ", summed over the jobs") << '\n';
    if (interruptRequested)
        return static_cast<int>(ExitCode::interrupted);
    return static_cast<int>(failures > 0 ? ExitCode::batchIncomplete : ExitCode::success);
}

}  // namespace

int runRenderer(int argc, const char* const* argv, const EncoderFactory& factory, Console console)
{
    try {
        CommandLine command = parseCommandLine(argc, argv, console.out);
        if (command.helpShown)
            return 0;
        if (!command.batchFile.empty())
            return runBatchCommand(command, factory, console);
        RenderOptions& options = command.options;
        if (!options.sceneFile.empty())
            options.sources = readSceneFile(options.sceneFile);

        InterruptGuard guard;
        std::unique_ptr<ProgressBar> bar;
        RenderHooks hooks;
        hooks.interrupted = &interruptRequested;
        if (console.errIsTerminal && !options.quiet)
            hooks.progress = [&bar, &console](double done, double total) {
                if (!bar)
                    bar = std::make_unique<ProgressBar>(console.err, total);
                bar->update(done);
            };
        // Warnings are shown even with --quiet, which silences only the progress and the summary.
        hooks.warning = [&bar, &console](const std::string& text) {
            if (bar)
                bar->finish();
            console.err << "velmora-render: warning: " << text << '\n';
        };
        OutputFolders folders(outputPaths(options));
        options.threads = usableCores();
        const RenderReport report = render(options, factory, hooks);
        folders.keep();
        bar.reset();

        if (!options.quiet)
            console.out << summaryOf(options, report, options.sceneFile.empty()) << '\n' << loudnessOf(report) << '\n';
        if (options.timing)
            console.err << timingOf(report.timings) << '\n';
        return 0;
    } catch (const RenderError& e) {
        console.err << "velmora-render: error: " << e.what() << '\n';
        return static_cast<int>(e.code());
    } catch (const std::exception& e) {
        console.err << "velmora-render: error: " << e.what() << '\n';
        return static_cast<int>(ExitCode::internalError);
    }
}

}  // namespace VelmoraRender

#include "RendererCommand.h"

#include "BatchFile.h"
#include "BatchRunner.h"
#include "CommandLine.h"
#include "LoudnessMeter.h"
#include "ProgressBar.h"
#include "RenderError.h"
#include "Renderer.h"
#include "SceneFile.h"

#include <csignal>
#include <cstdio>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace VelmoraRender {

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void requestInterrupt(int) { interruptRequested = 1; }

// Installs the handlers for one run and puts the previous ones back afterwards. SIGPIPE is
// ignored meanwhile: when the reader of a FIFO output goes away, the write fails and the render
// ends with that error (removing its unfinished files) instead of dying at once.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interruptRequested = 0;
        previousInt_ = std::signal(SIGINT, requestInterrupt);
        previousTerm_ = std::signal(SIGTERM, requestInterrupt);
        previousPipe_ = std::signal(SIGPIPE, SIG_IGN);
    }
    ~InterruptGuard()
    {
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

std::string summaryOf(const RenderOptions& options, const RenderReport& report)
{
    const double seconds = static_cast<double>(report.frames) / report.sampleRate;
    const double speed = report.timings.total > 0.0 ? seconds / report.timings.total : 0.0;
    char head[256];
    std::snprintf(head, sizeof head, "rendered %.3f s (%d Hz, %d source%s) into %s, %d channels %s, in %.3f s (%.0fx real time);",
                  seconds, report.sampleRate, report.sources, report.sources == 1 ? "" : "s", options.output.c_str(),
                  report.layout.channels, report.layout.convention.c_str(), report.timings.total, speed);
    std::string line = head;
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
    char text[400];
    std::snprintf(text, sizeof text,
                  "timing: encoder %.3f s, reading %.3f s, mixing and levels %.3f s, writing %.3f s (beside the rest, "
                  "%.3f s waited for), plot %.3f s, headphones %.3f s%s, loudness %.3f s, total %.3f s%s",
                  t.encode, t.read, t.mix, t.write, t.writeWaited, t.plot, t.headphones, filters, t.loudness, t.total,
                  after);
    return text;
}

std::string jobLabel(const std::vector<BatchJob>& jobs, std::size_t index)
{
    return "job " + std::to_string(index + 1) + " (" + jobs[index].name + ")";
}

// --batch: every job rendered on the workers, each reported as it ends, then the batch's line.
int runBatchCommand(const CommandLine& command, const EncoderFactory& factory, Console console)
{
    const auto started = std::chrono::steady_clock::now();
    const RenderOptions& shared = command.options;
    const std::vector<BatchJob> jobs = readBatchFile(command.batchFile, shared);
    const int workers = command.workers > 0 ? command.workers
                                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    InterruptGuard guard;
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
            console.out << jobLabel(jobs, job) << ": " << summaryOf(jobs[job].options, outcome.report) << '\n'
                        << jobLabel(jobs, job) << ": " << loudnessOf(outcome.report) << '\n';
        }
    };

    // Each worker makes its own instances; making and releasing them goes one at a time, as a
    // host does it from one thread.
    const EncoderFactory serialized = serializedLifetimes(factory);
    const JobRenderer renderJob = [&serialized](const BatchJob& job, const RenderHooks& renderHooks) {
        RenderOptions options = job.options;
        if (!options.sceneFile.empty())
            options.sources = readSceneFile(options.sceneFile);
        return render(options, serialized, renderHooks);
    };
    const std::vector<JobOutcome> outcomes = runBatch(jobs, workers, renderJob, hooks);
    bar.reset();

    int rendered = 0;
    std::string failed;
    RenderTimings sum;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const JobOutcome& o = outcomes[i];
        if (o.succeeded) {
            ++rendered;
            const RenderTimings& t = o.report.timings;
            for (auto [into, from] : {std::pair{&sum.encode, t.encode}, {&sum.read, t.read}, {&sum.mix, t.mix},
                                      {&sum.write, t.write}, {&sum.writeWaited, t.writeWaited}, {&sum.plot, t.plot},
                                      {&sum.headphones, t.headphones}, {&sum.headphoneFilters, t.headphoneFilters},
                                      {&sum.loudness, t.loudness}, {&sum.total, t.total}})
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
        const RenderReport report = render(options, factory, hooks);
        bar.reset();

        if (!options.quiet)
            console.out << summaryOf(options, report) << '\n' << loudnessOf(report) << '\n';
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

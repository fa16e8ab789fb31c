#include "RendererCommand.h"

#include "CommandLine.h"
#include "ProgressBar.h"
#include "RenderError.h"
#include "Renderer.h"
#include "SceneFile.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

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

std::string timingOf(const RenderTimings& t)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "timing: encoder %.3f s, reading %.3f s, mixing and levels %.3f s, writing %.3f s (beside the rest, "
                  "%.3f s waited for), plot %.3f s, total %.3f s",
                  t.encode, t.read, t.mix, t.write, t.writeWaited, t.plot, t.total);
    return text;
}

}  // namespace

int runRenderer(int argc, const char* const* argv, const EncoderFactory& factory, Console console)
{
    try {
        CommandLine command = parseCommandLine(argc, argv, console.out);
        if (command.helpShown)
            return 0;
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
            console.out << summaryOf(options, report) << '\n';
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

#include "RendererCommand.h"

#include "CommandLine.h"
#include "ProgressBar.h"
#include "RenderError.h"
#include "Renderer.h"
#include "SceneFile.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace VelmoraRender {

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void requestInterrupt(int) { interruptRequested = 1; }

// Installs the handlers for one run and puts the previous ones back afterwards.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interruptRequested = 0;
        previousInt_ = std::signal(SIGINT, requestInterrupt);
        previousTerm_ = std::signal(SIGTERM, requestInterrupt);
    }
    ~InterruptGuard()
    {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

std::string decibels(double level)
{
    if (!(level > 0.0))
        return "-inf";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 20.0 * std::log10(level));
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
                  "timing: encoder %.3f s, reading %.3f s, mixing and levels %.3f s, writing %.3f s, plot %.3f s, total %.3f s",
                  t.encode, t.read, t.mix, t.write, t.plot, t.total);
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
        const RenderReport report = render(options, factory, hooks);
        bar.reset();

        if (!options.quiet)
            console.out << summaryOf(options, report) << '\n';
        if (options.timing)
            console.err << timingOf(report.timings) << '\n';
        if (!options.quiet && options.subtype != SF_FORMAT_FLOAT && options.subtype != SF_FORMAT_DOUBLE)
            for (const Level& level : report.orderLevels)
                if (level.peak > 1.0) {
                    console.err << "velmora-render: warning: the mix peaks above full scale and was clipped; "
                                   "lower --gain or write float\n";
                    break;
                }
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

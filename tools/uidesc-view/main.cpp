// uidesc-view: opens one template of a UI description file in a window of its own, to try a
// layout by hand without a host: the controls move, menus pop up, text edits take keys.
//   uidesc-view FILE TEMPLATE [--zoom Z] [--seconds S]
// The program is the host: it makes a top-level window (closing it, Ctrl-C or SIGTERM ends the
// program) and opens the frame inside it as an editor opens in a host's window, all on the
// toolkit's own run loop. --seconds S ends it after S seconds (for scripts and tests).
// Exit codes: 0 closed, 1 the file, template or display failed, 2 wrong arguments.
// Bitmaps are found beside the UI description file. Main thread only (signals only write a byte).
#include "HostWindow.h"
#include "LoadedTemplate.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

int usage(const char* message)
{
    std::fprintf(stderr, "uidesc-view: %s\nusage: uidesc-view FILE TEMPLATE [--zoom Z] [--seconds S]\n", message);
    return 2;
}

void quitLoop() { getOwnRunLoop()->quit(); }

// SIGINT and SIGTERM end the run loop through a pipe it watches.
class StopSignals : private IEventHandler {
public:
    StopSignals()
    {
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        writeEnd = fds[1];
        struct sigaction action {};
        action.sa_handler = [](int) {
            const char byte = 1;
            [[maybe_unused]] const auto written = write(writeEnd, &byte, 1);
        };
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        getOwnRunLoop()->registerEventHandler(fds[0], this);
    }
    ~StopSignals()
    {
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        getOwnRunLoop()->unregisterEventHandler(this);
        close(fds[0]);
        close(fds[1]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void onEvent(int fd) override
    {
        char byte;
        while (read(fd, &byte, 1) > 0) {
        }
        quitLoop();
    }
    static inline int writeEnd = -1;
    int fds[2]{-1, -1};
};

int view(const std::string& file, const std::string& templateName, double zoom, double seconds)
{
    LoadedTemplate loaded;
    std::string error;
    if (!loaded.load(file, templateName, zoom, error)) {
        std::fprintf(stderr, "uidesc-view: %s\n", error.c_str());
        return 1;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "uidesc-view: no X display (DISPLAY is not set)\n");
        return 1;
    }
    HostWindow host;
    const auto width = static_cast<uint16_t>(loaded.width);
    const auto height = static_cast<uint16_t>(loaded.height);
    if (!host.open(width, height, "uidesc-view: " + templateName, getOwnRunLoop(), quitLoop)) {
        std::fprintf(stderr, "uidesc-view: cannot reach the X display %s\n", std::getenv("DISPLAY"));
        return 1;
    }
    auto frame = SharedPointer<CFrame>::adopt(new CFrame(CRect(0, 0, loaded.width, loaded.height), nullptr));
    if (!frame->open(reinterpret_cast<void*>(uintptr_t(host.window())), kX11EmbedWindowID)) {
        std::fprintf(stderr, "uidesc-view: cannot open the frame in the window\n");
        return 1;
    }
    frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
    loaded.view->remember();
    frame->addView(loaded.view);
    std::printf("showing %s of %s (%d x %d)\n", templateName.c_str(), file.c_str(), width, height);
    std::fflush(stdout);

    StopSignals signals;
    SharedPointer<CVSTGUITimer> deadline;
    if (seconds > 0)
        deadline = makeOwned<CVSTGUITimer>([](CVSTGUITimer*) { quitLoop(); },
                                           static_cast<uint32_t>(std::ceil(seconds * 1000)));
    getOwnRunLoop()->run();
    if (deadline)
        deadline->stop();
    frame->close();
    return 0;
}

bool parseSeconds(const char* text, double& seconds)
{
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(seconds) && seconds > 0 && seconds <= 86400;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    double zoom = 1.0;
    double seconds = 0;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--zoom") == 0) {
            if (!hasValue || !parseZoom(argv[++i], zoom))
                return usage("--zoom needs a number above 0 and at most 16");
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            if (!hasValue || !parseSeconds(argv[++i], seconds))
                return usage("--seconds needs a number above 0 and at most 86400");
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usage((std::string("unknown option ") + argv[i]).c_str());
        } else {
            positional.emplace_back(argv[i]);
        }
    }
    if (positional.size() != 2)
        return usage("needs a file and a template name");
    VSTGUI::init(nullptr);
    const int result = view(positional[0], positional[1], zoom, seconds);
    VSTGUI::exit();
    return result;
}

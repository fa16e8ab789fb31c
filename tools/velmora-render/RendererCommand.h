// runRenderer: the whole velmora-render command behind main: parses the options, renders,
// prints the progress bar (stderr, only on a terminal), the one-line summary (stdout) and the
// timing split, and turns every failure into one line on stderr and its exit code. SIGINT and
// SIGTERM stop the render cleanly, removing the unfinished files. Taking the encoder factory and
// the console as arguments lets the tests run the real command with the reference encoder.
#pragma once

#include "RenderEncoder.h"

#include <ostream>

namespace VelmoraRender {

struct Console {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
};

int runRenderer(int argc, const char* const* argv, const EncoderFactory& factory, Console console);

}  // namespace VelmoraRender

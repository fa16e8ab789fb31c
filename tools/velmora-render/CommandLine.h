// CommandLine: velmora-render's options (CLI11), turned into RenderOptions through RenderRules.
// CLI11 reads the syntax; which options go together and which values they take are the rules'
// (the same as for scene and batch files). Bad options are usage errors (RenderError, exit code
// 2) with a one-line explanation; an unknown option is named with the nearest known one; --help
// prints the usage, with the exit codes, to `out` and asks the caller to stop. Renderer thread,
// once.
#pragma once

#include "RenderOptions.h"

#include <ostream>
#include <string>

namespace VelmoraRender {

struct CommandLine {
    bool helpShown = false;  // --help: nothing to render
    RenderOptions options;   // with --batch: only what serves every job (--plugin, -q, --timing)
    std::string batchFile;   // --batch
    int workers = 0;         // -j; 0: one per core the process may run on
};

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out);

}  // namespace VelmoraRender

// CommandLine: velmora-render's options (CLI11), turned into RenderOptions. Conflicting or bad
// options are usage errors (RenderError, exit code 2) with CLI11's one-line explanation;
// --help prints the usage to `out` and asks the caller to stop. Renderer thread, once.
#pragma once

#include "RenderOptions.h"

#include <ostream>
#include <string>

namespace VelmoraRender {

struct CommandLine {
    bool helpShown = false;  // --help: nothing to render
    RenderOptions options;   // with --batch: only what serves every job (--plugin, -q, --timing)
    std::string batchFile;   // --batch
    int workers = 0;         // -j; 0: one per core
};

// The libsndfile subtype of a --subtype name ("float", "pcm24", ...); false for another name.
bool sampleFormatNamed(const std::string& name, int& subtype);

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out);

}  // namespace VelmoraRender

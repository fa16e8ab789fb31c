// RenderFiles: every file a render reads and every file it writes, each with the role the user
// gave it, and the rule between them: nothing a render writes is a file it reads, and no two of
// its outputs are one file, however the names are spelt (./ and ../ forms, symbolic links, hard
// links: existing files compare by device and inode). Devices and FIFOs are written in place and
// take what each writer gives them, so they are no one's file. The renderer checks one render
// before it opens anything; the batch reader checks all jobs together before the first starts.
// Plain functions; called on the renderer's main thread (or a batch worker, for its own job).
#pragma once

#include "RenderError.h"
#include "RenderOptions.h"

#include <string>
#include <vector>

namespace VelmoraRender {

struct RenderFile {
    std::string role;  // "the input", "the keyframe file", ...; "--output", "--plot", ...
    std::string path;
};

// The audio inputs, keyframe files, scene file, state file and HRTF set (the default one when
// --binaural names none) of one render.
std::vector<RenderFile> filesRead(const RenderOptions& options);

// The output, the plot, the saved state and the headphone file of one render.
std::vector<RenderFile> filesWritten(const RenderOptions& options);

// One key for every name of one file: its device and inode when it exists, else its path made
// absolute with the symbolic links that exist resolved.
std::string fileIdentity(const std::string& path);

// A device or a FIFO: written in place, never a file of its own.
bool writtenInPlace(const std::string& path);

// Throws RenderError (usage) when an output of `options` is a file it reads or another output.
void checkFilesApart(const RenderOptions& options);

}  // namespace VelmoraRender

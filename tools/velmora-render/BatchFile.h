// BatchFile: the renders of `velmora-render --batch`, from JSON in the scene file's style:
//   {"jobs": [
//     {"name": "kick", "file": "kick.wav", "x": 2, "y": 1, "output": "out/kick.wav", "binaural": "out/kick-hp.wav"},
//     {"file": "pad.flac", "orbit": 16, "order": 2, "output": "out/pad.wav", "plot": "out/pad.png"},
//     {"scene": "band.json", "output": "out/band.wav"}]}
// A job is one render: "output" and either a source ("file" with the scene's source keys
// "channel", "mix", "gain_db", "x", "y", "path", "orbit", "radius") or a "scene"; the render's
// options "order", "block", "norm" ("sn3d", "n3d"), "fuma", "subtype", "state", "save_state",
// "plot", "binaural", "hrtf", "decoder" ("magls", "ring") and "covariance"; and a "name" for its
// messages (default: the output's file name), kept escaped and cut for printing. Relative file names are taken from the batch file's
// folder. The keys are read by JsonSettings and checked by RenderRules, as a scene's are. Errors
// of the file (badBatch), found before any job starts: unknown keys, bad values, two jobs that
// write one file, and a job that writes what any job reads (its own inputs, another's, the
// sources and keyframes of the scenes, which are read for it, and the batch file itself).
// Renderer's main thread.
#pragma once

#include "BatchRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace VelmoraRender {

// `shared` carries what the command line gives every job (--plugin, -q, --timing).
std::vector<BatchJob> parseBatch(const std::string& text, const std::string& name, const std::filesystem::path& folder,
                                 const RenderOptions& shared);

std::vector<BatchJob> readBatchFile(const std::string& path, const RenderOptions& shared);

}  // namespace VelmoraRender

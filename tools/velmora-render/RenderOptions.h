// RenderOptions: one render as the user asked for it, from the command line and, for several
// sources, a scene file. Plain data: built by the command-line parser and the scene reader,
// read by the renderer; all on the renderer's thread.
#pragma once

#include "HeadphoneDecoder.h"
#include "OutputLayout.h"
#include "AmbisonicCoefficients.h"

#include <sndfile.h>

#include <string>
#include <vector>

namespace VelmoraRender {

// Where a source is: the command line's --x/--y, --path or --orbit, or a scene's equivalents.
struct PositionRequest {
    enum class Kind { none, fixed, keyframes, orbit };
    Kind kind = Kind::none;
    double x = 0.0;
    double y = 0.0;
    std::string keyframeFile;
    double orbitSeconds = 0.0;
    double orbitRadius = AmbisonicCoefficients::kRadius;
};

// Which signal of an audio file is the source.
struct ChannelPick {
    enum class Kind { first, channel, mix };
    Kind kind = Kind::first;
    int channel = 1;  // 1-based, for Kind::channel
};

struct SourceRequest {
    std::string file;
    ChannelPick pick;
    double gainDb = 0.0;
    PositionRequest position;
};

struct RenderOptions {
    std::vector<SourceRequest> sources;  // one from the command line, or a scene's
    std::string sceneFile;               // empty without --scene
    std::string output;
    int order = 3;
    Normalisation normalisation = Normalisation::sn3d;
    int subtype = 0;  // libsndfile subtype of the output; 0: its format's own (float; pcm24 for FLAC)
    int blockSize = 512;
    std::string stateFile;      // --state
    std::string saveStateFile;  // --save-state
    std::string plotFile;       // --plot
    std::string binauralFile;   // --binaural: the headphone rendering
    std::string hrtfFile;       // --hrtf; empty: the default set
    HeadphoneDecoder decoder = HeadphoneDecoder::magls;  // --decoder
    bool covariance = false;    // --covariance: the magls decoder's diffuse-field covariance constraint
    std::string bundlePath;     // --plugin
    bool quiet = false;
    bool timing = false;
    // The threads the render may keep busy, its own included (RenderThreads); 0: as many as its
    // work can use. The command gives it the cores the process may run on, shared among a
    // batch's workers.
    int threads = 0;
};

}  // namespace VelmoraRender

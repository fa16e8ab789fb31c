// RenderError: the one way velmora-render reports a failure. Every kind of bad input has its own
// exit code, so scripts can tell a missing file from a bad keyframe without parsing messages;
// the message is one line that names the file (and line) at fault. Thrown and caught on the
// renderer's only thread; the command turns it into the exit code and the message.
#pragma once

#include <stdexcept>
#include <string>

namespace VelmoraRender {

enum class ExitCode : int {
    success = 0,
    internalError = 1,        // a fault of the renderer itself
    usage = 2,                // bad or conflicting command-line options
    inputUnreadable = 3,      // an audio input is missing, unreadable or not audio
    inputEmpty = 4,           // an audio input holds no frames
    channelOutOfRange = 5,    // --channel (or a scene's "channel") beyond the input's channels
    badKeyframes = 6,         // a keyframe file is missing, empty, or has a bad line
    keyframesOutOfOrder = 7,  // a keyframe file goes back in time
    badScene = 8,             // a scene file is missing, not JSON, or describes sources wrongly
    sampleRateMismatch = 9,   // the sources of a scene have different sample rates, or --binaural
                              // is asked of a rate above 768 kHz
    badState = 10,            // a state file is unreadable, or the encoder refuses it
    outputUnwritable = 11,    // the Ambisonic file (or a saved state) cannot be written
    plotUnwritable = 12,      // the plot cannot be drawn or written
    encoderUnavailable = 13,  // the plug-in bundle is missing or does not load
    encoderRefused = 14,      // the plug-in refuses the bus arrangement of the order asked for, or a block
    outputNotFinite = 15,     // the output would hold infinite or NaN samples (a gain too large)
    badHrtf = 16,             // the HRTF set (--hrtf) is missing, not SOFA, or has no measurement near ear height
    badBatch = 17,            // a batch file is missing, not JSON, or describes its jobs wrongly
    batchIncomplete = 18,     // some jobs of a batch failed (each is reported); the others were rendered
    interrupted = 130,        // SIGINT or SIGTERM during the render (128 + SIGINT, as shells do)
};

class RenderError : public std::runtime_error {
public:
    RenderError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};

}  // namespace VelmoraRender

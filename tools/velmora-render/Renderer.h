// Renderer: one offline render from RenderOptions. Streams every source file in chunks, runs one
// encoder per source block by block over the same timeline with one position point per block,
// sums the encoders into one ACN/SN3D mix, converts it to the output convention, measures and
// writes it (on a thread of its own, while the next chunk is encoded), renders it for headphones
// when asked (HeadphoneOutput), measures the loudness of the sources, of W and of the headphone
// mix with its true peak (on threads beside the rest, LoudnessBehind), and draws the plot. Nothing appears under an output name unless the whole render
// succeeded (a device or FIFO is written as the render goes). What the user should know but
// does not stop the render (a truncated input, samples that are not finite, a bypassed state,
// clipping) goes to the warning hook. Memory is fixed by the block and chunk sizes, never by
// the length of the files.
// Runs on the calling thread, but for the file's writes and the loudness meters where the
// render's threads allow them threads of their own (RenderThreads); the interrupt flag may be
// set by a signal handler.
#pragma once

#include "RenderEncoder.h"
#include "LevelMeter.h"
#include "OutputLayout.h"
#include "RenderOptions.h"

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VelmoraRender {

// Before the first sample each encoder runs this many frames of silence at the first position,
// so its de-zippered gains start settled (0.998^12288 < 1e-10) and the render does not fade in.
constexpr int kSettlingFrames = 12288;

// Sources are read and the mix is written in chunks of at least this many frames, and of at
// least kChunkSamples samples across the output's channels (16384 frames at first order): each
// chunk costs a write, a hand-over to the meters and a round of the encoders' calls, which made
// a first order render of 8192-frame chunks 9% slower.
constexpr int kChunkFrames = 8192;
constexpr int kChunkSamples = 65536;

// Chunk buffers between the render and the file: one being written, the others queued or being
// filled.
constexpr int kWriteBuffers = 3;

// Chunk slots between the render and the loudness meters' threads, and the most threads: the
// meters of the sources, of W and of the headphones are dealt to up to two threads beside the
// encoding, the convolution and the writing, as many as the render's threads allow
// (RenderOptions::threads, RenderThreads); without one they measure in line.
constexpr int kLoudnessSlots = 8;
constexpr int kLoudnessThreads = 2;

// The headphone file is rendered at rates up to this one: its filters, resampled to the rate,
// grow with it (at 400 MHz they take gigabytes).
constexpr int kHighestHeadphoneRate = 768000;

struct RenderTimings {
    double read = 0.0;    // reading and converting the input files
    double encode = 0.0;  // the encoders' process calls
    double mix = 0.0;     // summing, converting to the output convention, measuring levels
    double write = 0.0;   // writing the output file, on a thread beside the rest or in line
    double writeWaited = 0.0;  // the part of it the render waited for (all of it in line)
    bool writesBeside = true;
    double plot = 0.0;    // accumulating and drawing the direction map
    double headphones = 0.0;  // the headphone file: reading the HRTF set, filtering, writing
    double headphoneFilters = 0.0;  // the part of it spent reading the set and designing its filters
    std::string headphoneDecoder;   // the decoder that designed them; empty without a headphone file
    double loudness = 0.0;    // the loudness of the sources, W and the headphones, on threads beside the rest or in line
    double loudnessWaited = 0.0;  // the part of it the render waited for (all of it in line)
    bool loudnessBeside = true;
    double total = 0.0;
};

// Integrated loudness in LUFS (-infinity for silence, below BS.1770's absolute gate).
struct LoudnessReport {
    std::vector<double> sources;  // each source as read, before its gain
    double w = 0.0;               // W of the ACN/SN3D mix
    bool headphones = false;      // a headphone file was written
    double headphonesLufs = 0.0;
    double headphonesTruePeak = 0.0;  // linear
};

struct RenderReport {
    std::int64_t frames = 0;
    int sampleRate = 0;
    int sources = 0;
    std::vector<int> sourceChannels;  // the channels of each source's file
    OutputLayout layout;
    std::vector<Level> channelLevels;  // per written channel
    std::vector<Level> orderLevels;    // per Ambisonic order, 0 .. order
    LoudnessReport loudness;
    RenderTimings timings;
};

struct RenderHooks {
    std::function<void(double renderedSeconds, double totalSeconds)> progress;
    std::function<void(const std::string& warning)> warning;  // one sentence, no prefix
    const volatile std::sig_atomic_t* interrupted = nullptr;  // checked once per chunk
};

// Throws RenderError for every bad input; the exit code says which.
RenderReport render(const RenderOptions& options, const EncoderFactory& factory, const RenderHooks& hooks = {});

}  // namespace VelmoraRender

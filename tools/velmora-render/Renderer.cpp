#include "Renderer.h"

#include "AmbisonicFileWriter.h"
#include "CircularHarmonics.h"
#include "DirectionMap.h"
#include "DirectionPlot.h"
#include "HeadphoneOutput.h"
#include "HrtfSet.h"
#include "KeyframeFile.h"
#include "LoudnessMeter.h"
#include "MonoSourceReader.h"
#include "PendingFile.h"
#include "PositionPath.h"
#include "RenderError.h"
#include "WriteBehind.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

namespace VelmoraRender {

namespace {

using Clock = std::chrono::steady_clock;

class Stopwatch {
public:
    explicit Stopwatch(double& total) : total_(total), start_(Clock::now()) {}
    ~Stopwatch() { total_ += std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    double& total_;
    Clock::time_point start_;
};

// Planar float channels of a fixed length, with the pointer array the encoders take. The
// channels lie one cache line more than their length apart: at a power-of-two distance all
// sixteen would fall into the same cache sets, and the frame-by-frame interleaving that reads
// them side by side would run four times slower.
class ChannelBuffers {
public:
    ChannelBuffers(int channels, int frames)
        : data_(static_cast<std::size_t>(channels) * (frames + kPadding), 0.0f), pointers_(channels), shifted_(channels)
    {
        for (int c = 0; c < channels; ++c)
            pointers_[c] = data_.data() + static_cast<std::size_t>(c) * (frames + kPadding);
    }
    // The channels from frame `offset` on.
    float* const* at(int offset)
    {
        for (std::size_t c = 0; c < shifted_.size(); ++c)
            shifted_[c] = pointers_[c] + offset;
        return shifted_.data();
    }
    float* channel(int c) { return pointers_[c]; }
    const float* const* all() const { return pointers_.data(); }

private:
    static constexpr int kPadding = 16;  // floats: one 64-byte cache line
    std::vector<float> data_;
    std::vector<float*> pointers_;
    std::vector<float*> shifted_;
};

PositionPath pathOf(const PositionRequest& request)
{
    switch (request.kind) {
    case PositionRequest::Kind::none:
        return {};
    case PositionRequest::Kind::fixed:
        return PositionPath::fixed({request.x, request.y});
    case PositionRequest::Kind::keyframes:
        return PositionPath::keyframes(readKeyframeFile(request.keyframeFile));
    case PositionRequest::Kind::orbit:
        return PositionPath::orbit(request.orbitSeconds, request.orbitRadius);
    }
    return {};
}

std::string fixed3(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

void warn(const RenderHooks& hooks, const std::string& text)
{
    if (hooks.warning)
        hooks.warning(text);
}

std::vector<std::uint8_t> readStateFile(const std::string& path)
{
    // A state blob is tens of bytes; anything far larger is not one.
    constexpr std::uintmax_t kLargest = 1 << 20;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw RenderError(ExitCode::badState, "cannot read state file " + path + ": " + error.message());
    if (size > kLargest)
        throw RenderError(ExitCode::badState, "state file " + path + " is too large to be a plug-in state");
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof())
        throw RenderError(ExitCode::badState, "cannot read state file " + path);
    return bytes;
}

// Two names of one file: the output must not replace an input or another output.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error) && !error;
}

void checkDistinctFiles(const RenderOptions& options)
{
    std::vector<std::pair<std::string, std::string>> outputs = {{"--output", options.output}};
    if (!options.plotFile.empty())
        outputs.push_back({"--plot", options.plotFile});
    if (!options.saveStateFile.empty())
        outputs.push_back({"--save-state", options.saveStateFile});
    if (!options.binauralFile.empty())
        outputs.push_back({"--binaural", options.binauralFile});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (sameFile(outputs[i].second, outputs[j].second))
                throw RenderError(ExitCode::usage, outputs[i].first + " and " + outputs[j].first + " name the same file");
        for (const SourceRequest& source : options.sources)
            if (sameFile(outputs[i].second, source.file))
                throw RenderError(ExitCode::usage, outputs[i].first + " would overwrite the input " + source.file);
    }
}

struct Source {
    std::unique_ptr<MonoSourceReader> reader;
    PositionPath path;
    float gain = 1.0f;
    std::unique_ptr<BlockEncoder> encoder;
    std::unique_ptr<LoudnessMeter> loudness;  // of the source as read
    std::vector<float> samples;  // the current chunk
};

std::vector<Source> openSources(const RenderOptions& options, int chunk)
{
    std::vector<Source> sources(options.sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SourceRequest& request = options.sources[i];
        Source& source = sources[i];
        source.path = pathOf(request.position);
        source.reader = std::make_unique<MonoSourceReader>(request.file, request.pick, chunk);
        source.gain = static_cast<float>(std::pow(10.0, request.gainDb / 20.0));
        if (!std::isfinite(source.gain)) {
            std::ostringstream message;
            message << "a gain of " << request.gainDb << " dB on " << request.file
                    << " is beyond what a float sample can hold: the output would not be finite";
            throw RenderError(ExitCode::outputNotFinite, message.str());
        }
        source.samples.assign(chunk, 0.0f);
        source.loudness = std::make_unique<LoudnessMeter>(1, source.reader->sampleRate(), false, chunk);
        const MonoSourceReader& first = *sources.front().reader;
        if (source.reader->sampleRate() != first.sampleRate())
            throw RenderError(ExitCode::sampleRateMismatch,
                              request.file + " runs at " + std::to_string(source.reader->sampleRate()) + " Hz but " +
                                  first.path() + " at " + std::to_string(first.sampleRate()) +
                                  " Hz; the sources of a scene need one sample rate");
    }
    return sources;
}

void warnOfTruncatedInputs(const std::vector<Source>& sources, const RenderHooks& hooks)
{
    for (const Source& source : sources) {
        const MonoSourceReader& reader = *source.reader;
        if (reader.promisedFrames() <= reader.framesRead())
            continue;
        const double rate = reader.sampleRate();
        warn(hooks, reader.path() + " is truncated: its header promises " + std::to_string(reader.promisedFrames()) +
                        " frames (" + fixed3(static_cast<double>(reader.promisedFrames()) / rate) +
                        " s) but it holds " + std::to_string(reader.framesRead()) + " (" +
                        fixed3(static_cast<double>(reader.framesRead()) / rate) + " s); only those are rendered");
    }
}

void warnOfNonFiniteInputs(const std::vector<Source>& sources, const RenderHooks& hooks)
{
    for (const Source& source : sources) {
        const NonFiniteSamples& bad = source.reader->nonFinite();
        if (bad.count == 0)
            continue;
        warn(hooks, source.reader->path() + ": " + std::to_string(bad.count) +
                        (bad.count == 1 ? " sample was" : " samples were") +
                        " not finite (NaN or infinite) and went in as 0; the first at frame " +
                        std::to_string(bad.firstFrame) + " (" + fixed3(static_cast<double>(bad.firstFrame) / source.reader->sampleRate()) +
                        " s) of channel " + std::to_string(bad.firstChannel));
    }
}

// The first sample of the chunk that the file would get as infinite or NaN, reported as the
// error it is. The samples are made as interleaveForFile makes them.
[[noreturn]] void failNotFinite(const OutputLayout& layout, const float* const* acn, int frames,
                                std::int64_t firstFrame, double rate)
{
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < layout.channels; ++c)
            if (!std::isfinite(acn[layout.sourceChannel[c]][i] * layout.gain[c]))
                throw RenderError(ExitCode::outputNotFinite,
                                  std::string("the output would not be finite: channel ") +
                                      (layout.convention == "FuMa" ? "" : "ACN ") + layout.names[c] + " at " +
                                      fixed3(static_cast<double>(firstFrame + i) / rate) +
                                      " s is infinite or NaN (a float sample holds at most 3.4e38); lower the gain");
    throw RenderError(ExitCode::outputNotFinite, "the output would not be finite; lower the gain");
}

void setPositionAt(Source& source, double seconds)
{
    if (source.path.isSet()) {
        const Position p = limitToEncoderCircle(source.path.at(seconds));
        source.encoder->setPosition(p.x, p.y);
    }
}

// Runs every encoder on exactly kSettlingFrames of silence at its first position (exactly, so
// that the block size changes no sample).
void settle(std::vector<Source>& sources, ChannelBuffers& scratch, int block)
{
    const std::vector<float> silence(block, 0.0f);
    for (Source& source : sources) {
        setPositionAt(source, 0.0);
        for (int done = 0; done < kSettlingFrames; done += block)
            source.encoder->process(silence.data(), scratch.at(0), std::min(block, kSettlingFrames - done));
    }
}

// Reads the next chunk of every source (zeros after its end, loudness measured, then the gain
// applied); returns the frames of the longest, 0 when all have ended. The reading counts as
// reading, the measuring as loudness.
int readChunk(std::vector<Source>& sources, int chunk, RenderTimings& time)
{
    int frames = 0;
    for (Source& source : sources) {
        int got;
        {
            Stopwatch watch(time.read);
            got = source.reader->read(source.samples.data(), chunk);
            std::fill(source.samples.begin() + got, source.samples.end(), 0.0f);
        }
        {
            Stopwatch watch(time.loudness);
            const float* samples = source.samples.data();
            source.loudness->add(&samples, got);
        }
        if (source.gain != 1.0f)
            for (int i = 0; i < got; ++i)
                source.samples[i] *= source.gain;
        frames = std::max(frames, got);
    }
    return frames;
}

// Encodes one chunk block by block, each source with its position at the block's start, into
// the mix: the first source writes it, the others are added.
void encodeChunk(std::vector<Source>& sources, int frames, std::int64_t firstFrame, double rate, int block,
                 ChannelBuffers& mix, ChannelBuffers& scratch, int channels, RenderTimings& time)
{
    for (int offset = 0; offset < frames; offset += block) {
        const int n = std::min(block, frames - offset);
        const double seconds = static_cast<double>(firstFrame + offset) / rate;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            Source& source = sources[s];
            {
                Stopwatch watch(time.encode);
                setPositionAt(source, seconds);
                source.encoder->process(source.samples.data() + offset, s == 0 ? mix.at(offset) : scratch.at(0), n);
            }
            if (s == 0)
                continue;
            Stopwatch watch(time.mix);
            for (int c = 0; c < channels; ++c) {
                float* sum = mix.channel(c) + offset;
                const float* add = scratch.channel(c);
                for (int i = 0; i < n; ++i)
                    sum[i] += add[i];
            }
        }
    }
}

PlotContent plotContent(const RenderOptions& options, const RenderReport& report, const std::vector<Source>& sources,
                        const DirectionMap& map)
{
    PlotContent content;
    content.seconds = static_cast<double>(report.frames) / report.sampleRate;
    char title[256];
    std::snprintf(title, sizeof title, "%s: order %d %s, %d Hz, %.2f s, %d source%s; W %s",
                  std::filesystem::path(options.output).filename().c_str(), options.order,
                  report.layout.convention.c_str(), report.sampleRate, content.seconds, report.sources,
                  report.sources == 1 ? "" : "s", loudnessText(report.loudness.w).c_str());
    content.title = title;
    if (report.loudness.headphones)
        content.title += ", headphones " + loudnessText(report.loudness.headphonesLufs) + " (true peak " +
                         truePeakText(report.loudness.headphonesTruePeak) + ")";
    content.map = &map;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string name = std::filesystem::path(options.sources[i].file).filename().string();
        content.paths.push_back(
            {sources[i].path, sources.size() == 1 ? "requested path" : "source " + std::to_string(i + 1) + ": " + name});
    }
    content.convention = report.layout.convention;
    for (int c = 0; c < report.layout.channels; ++c)
        content.bars.push_back({report.layout.names[c], toDecibels(report.channelLevels[c].rms)});
    return content;
}

}  // namespace

RenderReport render(const RenderOptions& options, const EncoderFactory& factory, const RenderHooks& hooks)
{
    const Clock::time_point started = Clock::now();
    RenderReport report;
    RenderTimings& time = report.timings;
    report.layout = makeOutputLayout(options.order, options.normalisation);
    const OutputLayout& layout = report.layout;
    const int acnChannels = channelCountForOrder(options.order);
    const int block = options.blockSize;
    const int chunk = block * std::max(1, (kChunkFrames + block - 1) / block);
    checkDistinctFiles(options);

    std::vector<Source> sources = openSources(options, chunk);
    report.sources = static_cast<int>(sources.size());
    report.sampleRate = sources.front().reader->sampleRate();
    const double rate = report.sampleRate;
    std::int64_t totalFrames = 0;
    for (const Source& source : sources)
        totalFrames = std::max(totalFrames, source.reader->frames());

    std::optional<std::vector<std::uint8_t>> state;
    if (!options.stateFile.empty())
        state = readStateFile(options.stateFile);

    // Every output is opened before the work starts, so an unwritable one fails at once.
    PendingFile output(options.output, ExitCode::outputUnwritable);
    std::optional<PendingFile> plot;
    if (!options.plotFile.empty())
        plot.emplace(options.plotFile, ExitCode::plotUnwritable);
    std::optional<PendingFile> savedState;
    if (!options.saveStateFile.empty())
        savedState.emplace(options.saveStateFile, ExitCode::outputUnwritable);
    std::optional<HeadphoneOutput> headphones;
    if (!options.binauralFile.empty()) {
        Stopwatch watch(time.headphones);
        HeadphoneDesign design;
        design.decoder = options.decoder;
        design.order = options.order;
        design.sampleRate = report.sampleRate;
        design.covariance = options.covariance;
        headphones.emplace(options.binauralFile, options.hrtfFile.empty() ? kDefaultHrtfSet : options.hrtfFile,
                           design, chunk, totalFrames);
        time.headphoneFilters = headphones->designSeconds();
        time.headphoneDecoder = headphoneDecoderName(options.decoder);
    }

    const EncoderSetup setup{options.order, rate, block, options.bundlePath};
    for (Source& source : sources) {
        source.encoder = factory(setup);
        if (state && !source.encoder->setState(*state))
            throw RenderError(ExitCode::badState, "the plug-in refused the state in " + options.stateFile + " (" +
                                                      std::to_string(state->size()) + " bytes)");
    }
    if (state && sources.front().encoder->bypassed())
        warn(hooks, "the state in " + options.stateFile +
                        " has Bypass on, so the output carries the source in W alone and every other channel is "
                        "silent; switch Bypass off in the host and save the state again, or render without --state");

    AmbisonicFileWriter writer(output, layout, report.sampleRate, options.subtype, totalFrames);
    LevelMeter meter(layout);
    LoudnessMeter wLoudness(1, report.sampleRate, false, chunk);
    std::optional<DirectionMap> map;
    if (plot)
        map.emplace(options.order, totalFrames, PlotGeometry::kMapWidth);
    ChannelBuffers mix(acnChannels, chunk);
    ChannelBuffers scratch(acnChannels, block);
    // Declared after the writer and the output: its thread stops before either closes.
    WriteBehind writeBehind(writer, layout.channels, chunk, kWriteBuffers);

    {
        Stopwatch watch(time.encode);
        settle(sources, scratch, block);
    }
    for (;;) {
        if (hooks.interrupted != nullptr && *hooks.interrupted)
            throw RenderError(ExitCode::interrupted, "interrupted; nothing was written");
        const int frames = readChunk(sources, chunk, time);
        if (frames == 0)
            break;
        encodeChunk(sources, frames, report.frames, rate, block, mix, scratch, acnChannels, time);
        if (map) {
            Stopwatch watch(time.plot);
            map->add(mix.all(), frames);
        }
        {
            Stopwatch watch(time.mix);
            meter.add(mix.all(), frames);
            if (!meter.finite()) {
                writeBehind.wait();  // a failed write of the chunks before is the first fault
                failNotFinite(layout, mix.all(), frames, report.frames, rate);
            }
            interleaveForFile(layout, mix.all(), frames, writeBehind.buffer());
        }
        {
            Stopwatch watch(time.loudness);
            wLoudness.add(mix.all(), frames);
        }
        if (headphones) {
            Stopwatch watch(time.headphones);
            headphones->add(mix.all(), frames);
        }
        {
            Stopwatch watch(time.writeWaited);
            writeBehind.submit(frames);
        }
        report.frames += frames;
        if (hooks.progress)
            hooks.progress(static_cast<double>(report.frames) / rate, static_cast<double>(totalFrames) / rate);
    }
    {
        Stopwatch watch(time.writeWaited);
        writeBehind.wait();
    }
    {
        Stopwatch watch(time.write);
        writeBehind.finish();
    }
    time.write += writeBehind.writeSeconds();
    if (headphones) {
        Stopwatch watch(time.headphones);
        headphones->finish();
    }
    for (const Source& source : sources)
        report.loudness.sources.push_back(source.loudness->integrated());
    report.loudness.w = wLoudness.integrated();
    if (headphones) {
        report.loudness.headphones = true;
        report.loudness.headphonesLufs = headphones->loudness();
        report.loudness.headphonesTruePeak = headphones->truePeak();
    }

    for (int c = 0; c < layout.channels; ++c)
        report.channelLevels.push_back(meter.channel(c));
    for (int n = 0; n <= options.order; ++n)
        report.orderLevels.push_back(meter.order(n));
    warnOfTruncatedInputs(sources, hooks);
    warnOfNonFiniteInputs(sources, hooks);
    if (options.subtype != SF_FORMAT_FLOAT && options.subtype != SF_FORMAT_DOUBLE &&
        std::any_of(report.orderLevels.begin(), report.orderLevels.end(), [](const Level& l) { return l.peak > 1.0; }))
        warn(hooks, "the mix peaks above full scale and was clipped; lower --gain or write float");
    if (plot) {
        Stopwatch watch(time.plot);
        writeDirectionPlot(*plot, plotContent(options, report, sources, *map));
    }
    if (savedState)
        savedState->writeAll(sources.front().encoder->state());

    output.commit();
    if (headphones)
        headphones->commit();
    if (plot)
        plot->commit();
    if (savedState)
        savedState->commit();
    time.total = std::chrono::duration<double>(Clock::now() - started).count();
    return report;
}

}  // namespace VelmoraRender

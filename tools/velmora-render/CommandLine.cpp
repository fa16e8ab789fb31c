#include "CommandLine.h"

#include "HrtfSet.h"
#include "RenderError.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <map>
#include <utility>

namespace VelmoraRender {

namespace {

const std::map<std::string, int> kSubtypes = {
    {"float", SF_FORMAT_FLOAT}, {"double", SF_FORMAT_DOUBLE}, {"pcm16", SF_FORMAT_PCM_16},
    {"pcm24", SF_FORMAT_PCM_24}, {"pcm32", SF_FORMAT_PCM_32},
};

// --channel: a whole number from 1, said so in words (a bare range check would print the
// largest double as its upper end).
const CLI::Validator kChannelNumber(
    [](std::string& text) -> std::string {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return "\"" + text + "\" is not a channel number (channels count from 1)";
        if (text[0] == '-' || (ec == std::errc() && value < 1))
            return "channels count from 1";
        if (ec != std::errc())
            return text + " is beyond the channels of any file";
        return {};
    },
    "N");

void requireFinite(const CLI::Option* option, double value)
{
    if (option->count() > 0 && !std::isfinite(value))
        throw RenderError(ExitCode::usage, option->get_name() + ": must be a finite number");
}

}  // namespace

bool sampleFormatNamed(const std::string& name, int& subtype)
{
    const auto found = kSubtypes.find(name);
    if (found == kSubtypes.end())
        return false;
    subtype = found->second;
    return true;
}

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out)
{
    CommandLine result;
    RenderOptions& o = result.options;
    SourceRequest source;
    PositionRequest& position = source.position;
    std::string norm = "sn3d";
    std::string subtype = "float";
    bool mix = false;
    bool fuma = false;

    CLI::App app{"velmora-render: encodes mono sources into horizontal-plane Ambisonics with the Velmora plug-in",
                 "velmora-render"};
    app.get_formatter()->column_width(34);

    auto* input = app.add_option("input", source.file, "Audio file to encode (WAV, AIFF, FLAC, ...)")->type_name("FILE");
    auto* scene = app.add_option("--scene", o.sceneFile, "JSON scene of several sources, summed into one mix")
        ->type_name("FILE");
    auto* output = app.add_option("-o,--output", o.output, "Ambisonic WAV file to write")->type_name("FILE");
    auto* binaural = app.add_option("--binaural", o.binauralFile, "Also write the mix rendered for headphones (stereo float WAV)")
        ->type_name("FILE");
    auto* hrtf = app.add_option("--hrtf", o.hrtfFile, "SOFA HRTF set for --binaural (default: " +
                                                         std::string(kDefaultHrtfSet) + ", MIT KEMAR)")
        ->type_name("FILE");
    std::string decoderName = "magls";
    auto* decoder = app.add_option("--decoder", decoderName,
                                   "Headphone decoder for --binaural: magls (fitted to the HRTF set) or ring "
                                   "(virtual loudspeakers)")
        ->check(CLI::IsMember({"magls", "ring"}))->capture_default_str();
    auto* covariance = app.add_flag("--covariance", o.covariance,
                                    "magls: match the interaural covariance of diffuse sound to the HRTF set's");
    auto* batch = app.add_option("--batch", result.batchFile, "JSON list of renders to run side by side")
        ->type_name("FILE");
    auto* jobs = app.add_option("-j,--jobs", result.workers, "Worker threads for --batch (default: one per core)")
        ->type_name("N")->check(CLI::Range(1, 1024));
    auto* orderOption = app.add_option("--order", o.order, "Ambisonic order: 4, 9 or 16 channels")
        ->check(CLI::IsMember({1, 2, 3}))->capture_default_str();
    auto* channel = app.add_option("--channel", source.pick.channel, "Use channel N of the input (1 = first)")
        ->type_name("N")->check(kChannelNumber);
    auto* mixFlag = app.add_flag("--mix", mix, "Use the mean of all input channels");
    auto* gain = app.add_option("--gain", source.gainDb, "Source gain in dB")->type_name("DB");
    auto* x = app.add_option("--x", position.x, "Static position: metres to the front (negative: behind)")
        ->type_name("METRES");
    auto* y = app.add_option("--y", position.y, "Static position: metres to the left (negative: right)")
        ->type_name("METRES");
    auto* path = app.add_option("--path", position.keyframeFile, "Keyframe file, CSV lines seconds,x,y")->type_name("FILE");
    auto* orbit = app.add_option("--orbit", position.orbitSeconds,
                                 "Orbit: one full turn every SECONDS (negative: clockwise)")
                     ->type_name("SECONDS");
    auto* radius = app.add_option("--radius", position.orbitRadius, "Orbit radius in metres")
        ->type_name("METRES")->capture_default_str();
    auto* blockOption = app.add_option("--block", o.blockSize, "Frames per block, one position point per block")
        ->type_name("FRAMES")->check(CLI::Range(1, 65536))->capture_default_str();
    auto* normOption = app.add_option("--norm", norm, "Normalisation of the output")
        ->check(CLI::IsMember({"sn3d", "n3d"}))->capture_default_str();
    auto* fumaFlag = app.add_flag("--fuma", fuma, "FuMa output (first order: W/sqrt(2), then X Y Z)");
    auto* subtypeOption = app.add_option("--subtype", subtype, "Sample format of the WAV output")
        ->check(CLI::IsMember({"float", "double", "pcm16", "pcm24", "pcm32"}))->capture_default_str();
    auto* state = app.add_option("--state", o.stateFile, "Load this plug-in state before rendering")->type_name("FILE");
    auto* saveState = app.add_option("--save-state", o.saveStateFile, "Save the plug-in state after rendering")->type_name("FILE");
    auto* plotOption = app.add_option("--plot", o.plotFile, "Draw the direction map and channel levels into this PNG")
        ->type_name("FILE");
    app.add_option("--plugin", o.bundlePath, "The Velmora.vst3 bundle (default: the usual VST3 folders)")
        ->type_name("PATH");
    app.add_flag("-q,--quiet", o.quiet, "No progress bar and no summary");
    app.add_flag("--timing", o.timing, "Print how the time splits between encoder and file I/O");

    channel->excludes(mixFlag);
    path->excludes(x)->excludes(y)->excludes(orbit);
    orbit->excludes(x)->excludes(y);
    radius->needs(orbit);
    fumaFlag->excludes(normOption);
    for (CLI::Option* perSource : {input, channel, mixFlag, gain, x, y, path, orbit, radius, state, saveState})
        scene->excludes(perSource);
    hrtf->needs(binaural);
    decoder->needs(binaural);
    covariance->needs(binaural);
    jobs->needs(batch);
    // A batch file gives every render's own options; only what serves them all goes beside it.
    for (CLI::Option* perRender : {input, scene, output, binaural, hrtf, decoder, covariance, channel, mixFlag, gain, x, y, path, orbit,
                                   radius, state, saveState, normOption, fumaFlag, orderOption, blockOption,
                                   subtypeOption, plotOption})
        batch->excludes(perRender);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        result.helpShown = true;
        return result;
    } catch (const CLI::ParseError& e) {
        throw RenderError(ExitCode::usage, e.what());
    }

    if (batch->count() > 0)
        return result;
    if (input->count() == 0 && scene->count() == 0)
        throw RenderError(ExitCode::usage, "give an input file or --scene FILE, or --batch FILE (see --help)");
    if (output->count() == 0)
        throw RenderError(ExitCode::usage, "--output is required (see --help)");
    const std::pair<const CLI::Option*, double> numbers[] = {
        {gain, source.gainDb}, {x, position.x}, {y, position.y}, {orbit, position.orbitSeconds},
        {radius, position.orbitRadius}};
    for (const auto& [option, value] : numbers)
        requireFinite(option, value);
    if (orbit->count() > 0 && position.orbitSeconds == 0.0)
        throw RenderError(ExitCode::usage, "--orbit: the period must not be 0");
    if (position.orbitRadius < 0.0)
        throw RenderError(ExitCode::usage, "--radius: must not be negative");

    headphoneDecoderNamed(decoderName, o.decoder);
    if (o.covariance && o.decoder != HeadphoneDecoder::magls)
        throw RenderError(ExitCode::usage, "--covariance: only the magls decoder takes it");
    o.normalisation = fuma ? Normalisation::fuma : (norm == "n3d" ? Normalisation::n3d : Normalisation::sn3d);
    sampleFormatNamed(subtype, o.subtype);

    if (scene->count() == 0) {
        if (mix)
            source.pick.kind = ChannelPick::Kind::mix;
        else if (channel->count() > 0)
            source.pick.kind = ChannelPick::Kind::channel;
        if (path->count() > 0)
            position.kind = PositionRequest::Kind::keyframes;
        else if (orbit->count() > 0)
            position.kind = PositionRequest::Kind::orbit;
        else if (x->count() > 0 || y->count() > 0)
            position.kind = PositionRequest::Kind::fixed;
        o.sources.push_back(source);
    }
    return result;
}

}  // namespace VelmoraRender

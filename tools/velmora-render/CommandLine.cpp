/*
 * Turns argv into a CommandLine. CLI11 parses the arguments into local variables, and the options
 * that were really given are copied into a GivenRender, whose optional fields keep "not given"
 * apart from "given with the default value". The shared rules then check that record and resolve
 * it into RenderOptions. The options that serve every job, the batch file's name and the worker
 * count bypass it and are written straight into the result. Help ends the parse early, and a batch
 * ends it after the rules have seen its combination of options. Bad syntax, leftover arguments and
 * a bad worker count are thrown as RenderError with the usage code.
 */
#include "CommandLine.h"

#include "HrtfSet.h"
#include "RenderError.h"
#include "RenderRules.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <optional>

namespace VelmoraRender {

namespace {

// --channel: a whole number from 1, said so in words (a bare range check would print the
// largest double as its upper end). No name of its own, so that the help shows "N" alone.
const CLI::Validator kChannelNumber(
    [](std::string& text) -> std::string {
        // from_chars takes no leading plus sign or blanks, and it leaves value untouched when the
        // number does not fit an int. That is why ec is looked at before value is believed.
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // Catches text that is not wholly a number, such as "2x", "+3" or an empty string. An
        // overflowing number passes on, because from_chars still consumes all its digits. Since
        // empty text stops here, text[0] below is valid.
        if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return "\"" + text + "\" is not a channel number (channels count from 1)";
        // The sign is tested on the text, so that "-99999999999", which overflows and leaves no
        // value, gets the same answer as "-1" or "0".
        if (text[0] == '-' || (ec == std::errc() && value < 1))
            return "channels count from 1";
        // What remains here is a positive number too large for an int, such as 99999999999.
        if (ec != std::errc())
            return text + " is beyond the channels of any file";
        // To CLI11 an empty string means that the value is accepted.
        return {};
    },
    "");

// Printed as the footer of --help. The numbers are plain text here, so a change to ExitCode has to
// be repeated in this table by hand.
const char* const kExitCodes = R"(Exit codes:
  0    rendered
  2    bad or conflicting options
  3    an input is missing, unreadable or not audio
  4    an input holds no audio
  5    a channel beyond the input's channels
  6    a keyframe file is missing, empty or has a bad line (the line is named)
  7    keyframes out of time order
  8    a scene file is missing, not JSON or describes a source wrongly
  9    the sources of a scene have different sample rates, or --binaural is asked of a rate above 768 kHz
  10   a state file is unreadable or the plug-in refuses it
  11   the output (or the saved state) cannot be written
  12   the plot cannot be written
  13   the plug-in bundle is missing or does not load
  14   the plug-in refuses the buses of the order asked for, or refuses to process a block
  15   the output would not be finite (a gain too large)
  16   the HRTF set (--hrtf) is missing, not a regular file, not SOFA, silent or not finite, or has too few measurements at ear height for the order
  17   a batch file is missing, not JSON, or describes a job wrongly (nothing is rendered)
  18   some jobs of a batch failed (each is named with its reason); the others were rendered
  130  interrupted (SIGINT or SIGTERM)
)";

// Copies a parsed value only if its option appeared on the command line. Otherwise the optional
// stays empty, even though the local variable holds a default: "--order 3" sets the order, while
// leaving it out does not, although both leave 3 in the variable.
template <typename T>
void take(const CLI::Option* option, const T& value, std::optional<T>& into)
{
    if (option->count() > 0)
        into = value;
}

// The first argument the parser left over, said as a user would want to hear it.
[[noreturn]] void refuseExtra(const std::vector<std::string>& extras, const CLI::App& app)
{
    // CLI11 stores names without their dashes, so they are put back to compare with what was
    // typed. The positional input has neither a long nor a short name and adds nothing.
    std::vector<std::string> known;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames())
            known.push_back("--" + name);
        for (const std::string& name : option->get_snames())
            known.push_back("-" + name);
    }
    // Options are looked for before stray words are blamed, because the value after a misspelt
    // option can itself be left over and would otherwise hide the real mistake. A lone "-" counts
    // as a word.
    for (const std::string& extra : extras) {
        if (extra.size() < 2 || extra[0] != '-')
            continue;
        // Cuts off an attached value, so "--ordr=2" is compared and reported as "--ordr". Without
        // "=", find gives npos and the whole argument is kept.
        const std::string name = extra.substr(0, extra.find('='));
        const std::string meant = nearestSpelling(name, known);
        throw RenderError(ExitCode::usage, "unknown option " + name +
                                               (meant.empty() ? "" : " (did you mean " + meant + "?)") +
                                               "; see --help");
    }
    // Reached when no leftover looks like an option. front() needs a non-empty list, which the
    // caller checks before calling.
    throw RenderError(ExitCode::usage, "unexpected argument \"" + extras.front() +
                                           "\": give one input file (several sources go in a --scene file)");
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out)
{
    CommandLine result;
    // An alias into the result: --plugin, -q and --timing are parsed directly into it, which is
    // all that a batch needs from it.
    RenderOptions& o = result.options;
    GivenRender given;

    // CLI11 keeps references to these variables and fills them during parse, so they must live as
    // long as app. The initial values of order, block and radius are what the help shows as
    // defaults; they are not passed on as given settings.
    std::string input, scene, output, binaural, hrtf, decoder, norm, subtype, state, saveState, plot, path;
    long long order = 3, block = 512, channel = 1;
    double gain = 0.0, x = 0.0, y = 0.0, orbit = 0.0, radius = 4.0;
    bool mix = false, fuma = false, covariance = false;

    CLI::App app{"velmora-render: encodes mono sources into horizontal-plane Ambisonics (ACN order) with the "
                 "Velmora plug-in, loaded as a host loads it",
                 "velmora-render"};
    app.get_formatter()->column_width(30);
    // Leftover arguments are collected instead of making parse throw, so that refuseExtra can word
    // the error and suggest a spelling.
    app.allow_extras();
    app.footer(kExitCodes);

    auto* inputOption = app.add_option("input", input, "Audio file to encode (WAV, AIFF, FLAC, ...); or give --scene")
                            ->type_name("FILE");
    auto* sceneOption = app.add_option("--scene", scene, "JSON scene of several sources, summed into one mix")
                            ->type_name("FILE");
    auto* outputOption = app.add_option("-o,--output", output, "Ambisonic file to write, .wav, .w64, .rf64 or (first order) .flac (required but for --batch)")
                             ->type_name("FILE");
    auto* orderOption = app.add_option("--order", order, "Ambisonic order 1, 2 or 3: 4, 9 or 16 channels")
                            ->type_name("N")->capture_default_str();
    // The check runs inside parse, so a refused channel arrives as a CLI::ParseError and ends as a
    // usage error with the validator's text.
    auto* channelOption = app.add_option("--channel", channel, "Use channel N of the input (1 = first; default 1)")
                              ->type_name("N")->check(kChannelNumber);
    auto* mixOption = app.add_flag("--mix", mix, "Use the mean of all input channels (not with --channel)");
    auto* gainOption = app.add_option("--gain", gain, "Source gain in dB")->type_name("DB");
    auto* xOption = app.add_option("--x", x, "Static position: metres to the front (negative: behind)")
                        ->type_name("METRES");
    auto* yOption = app.add_option("--y", y, "Static position: metres to the left (negative: right)")
                        ->type_name("METRES");
    auto* pathOption = app.add_option("--path", path, "Keyframe file, CSV lines seconds,x,y (instead of --x/--y)")
                           ->type_name("FILE");
    auto* orbitOption = app.add_option("--orbit", orbit,
                                       "Orbit: one full turn every SECONDS, turning left (negative: right)")
                            ->type_name("SECONDS");
    auto* radiusOption = app.add_option("--radius", radius, "Orbit radius in metres (with --orbit)")
                             ->type_name("METRES")->capture_default_str();
    auto* blockOption = app.add_option("--block", block, "Frames per block (1-65536), one position point per block")
                            ->type_name("FRAMES")->capture_default_str();
    // default_str only changes what the help prints; norm itself stays empty unless the option is
    // given. The same holds for subtype and decoder.
    auto* normOption = app.add_option("--norm", norm, "Normalisation of the output: sn3d or n3d")
                           ->type_name("NAME")->default_str("sn3d");
    auto* fumaOption = app.add_flag("--fuma", fuma, "FuMa output, first order only: W/sqrt(2), then X Y Z (not with --norm)");
    auto* subtypeOption = app.add_option("--subtype", subtype, "Sample format: float, double, pcm16, pcm24 or pcm32 (.flac: pcm16 or pcm24, default pcm24)")
                              ->type_name("NAME")->default_str("float");
    auto* stateOption = app.add_option("--state", state, "Load this plug-in state before rendering")->type_name("FILE");
    auto* saveStateOption = app.add_option("--save-state", saveState, "Save the plug-in state after rendering")
                                ->type_name("FILE");
    auto* plotOption = app.add_option("--plot", plot, "Draw where the sound comes from and each channel's level (PNG)")
                           ->type_name("FILE");
    auto* binauralOption = app.add_option("--binaural", binaural, "Also write the mix rendered for headphones (stereo float WAV)")
                               ->type_name("FILE");
    auto* hrtfOption = app.add_option("--hrtf", hrtf, "SOFA HRTF set for --binaural (default: " +
                                                          std::string(kDefaultHrtfSet) + ", MIT KEMAR)")
                           ->type_name("FILE");
    auto* decoderOption = app.add_option("--decoder", decoder,
                                         "Headphone decoder for --binaural: magls (fitted to the HRTF set) or ring "
                                         "(virtual loudspeakers)")
                              ->type_name("NAME")->default_str("magls");
    auto* covarianceOption = app.add_flag("--covariance", covariance,
                                          "magls: match the interaural covariance of diffuse sound to the HRTF set's");
    auto* batchOption = app.add_option("--batch", result.batchFile,
                                       "JSON list of renders to run side by side (beside it only -j, --plugin, -q, --timing)")
                            ->type_name("FILE");
    auto* jobsOption = app.add_option("-j,--jobs", result.workers,
                                      "Worker threads for --batch (default: one per core this process may use)")
                           ->type_name("N");
    app.add_option("--plugin", o.bundlePath, "The Velmora.vst3 bundle (default: ~/.vst3, /usr/lib/vst3, /usr/local/lib/vst3)")
        ->type_name("PATH");
    app.add_flag("-q,--quiet", o.quiet, "No progress bar and no summary lines (warnings still show)");
    app.add_flag("--timing", o.timing,
                 "Print the time of the encoder, reading, mixing, writing, plot, headphones and loudness");

    try {
        // CallForHelp is itself a kind of ParseError, so it has to be caught first, or --help
        // would end as a usage error. Help also returns before the leftovers and the rules are
        // looked at.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        result.helpShown = true;
        return result;
    } catch (const CLI::ParseError& e) {
        throw RenderError(ExitCode::usage, e.what());
    }
    if (!app.remaining().empty())
        refuseExtra(app.remaining(), app);
    // Checked only when -j was given, because the untouched 0 means one worker per core. An
    // explicit "-j 0" is therefore refused.
    if (jobsOption->count() > 0 && (result.workers < 1 || result.workers > 1024))
        throw RenderError(ExitCode::usage, "--jobs: must be a whole number from 1 to 1024");

    // A reference into given, so filling source fills the record that the rules receive.
    GivenSource& source = given.source;
    take(inputOption, input, source.file);
    if (channelOption->count() > 0)
        source.channel = channel;
    if (mixOption->count() > 0)
        source.mix = true;
    take(gainOption, gain, source.gainDb);
    take(xOption, x, source.x);
    take(yOption, y, source.y);
    take(pathOption, path, source.path);
    take(orbitOption, orbit, source.orbit);
    take(radiusOption, radius, source.radius);
    take(sceneOption, scene, given.scene);
    take(outputOption, output, given.output);
    take(orderOption, order, given.order);
    take(blockOption, block, given.block);
    take(normOption, norm, given.norm);
    if (fumaOption->count() > 0)
        given.fuma = true;
    take(subtypeOption, subtype, given.subtype);
    take(stateOption, state, given.state);
    take(saveStateOption, saveState, given.saveState);
    take(plotOption, plot, given.plot);
    take(binauralOption, binaural, given.binaural);
    take(hrtfOption, hrtf, given.hrtf);
    take(decoderOption, decoder, given.decoder);
    if (covarianceOption->count() > 0)
        given.covariance = true;
    // Only the presence of --batch and -j is recorded for the rules; their values are already in
    // result.
    given.batch = batchOption->count() > 0;
    given.jobs = jobsOption->count() > 0;

    // Makes the shared rules speak of command line options and fail with the usage code.
    const RuleContext context{Syntax::commandLine, ExitCode::usage, ""};
    if (given.batch) {
        // --plugin, -q and --timing are never entered in given, so this check cannot object to
        // them beside --batch.
        checkTogether(givenSettings(given), context);
        resolvedFile(result.batchFile, Setting::batch, {}, context);
        return result;
    }
    // Builds a fresh RenderOptions that knows nothing of the three values parsed directly into o.
    // They are copied across before the move below overwrites o; a new option bound to o needs the
    // same copy, or it is lost for single renders.
    RenderOptions resolved = resolveRender(given, context, {});
    resolved.bundlePath = o.bundlePath;
    resolved.quiet = o.quiet;
    resolved.timing = o.timing;
    o = std::move(resolved);
    return result;
}

}  // namespace VelmoraRender

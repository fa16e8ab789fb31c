// RenderRules: which settings of a render go together, which values they take and how their file
// names are resolved, stated once for the three ways a render is described: the command line, a
// scene's sources and a batch's jobs. Each of those reads its own syntax (CLI11 options, JSON
// keys) into GivenSource and GivenRender, which hold only what was given, and these rules check
// and resolve that into the renderer's requests. Every message names a setting as the front end
// spells it ("--gain" on the command line, "gain_db" in a file) and starts with the caller's
// `where`. Plain functions and constant tables; called on the renderer's main thread.
#pragma once

#include "RenderError.h"
#include "RenderOptions.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace VelmoraRender {

enum class Setting {
    // a source's
    file, channel, mix, gain, x, y, path, orbit, radius,
    // a render's
    scene, output, order, block, norm, fuma, subtype, state, saveState, plot, binaural, hrtf, decoder, covariance,
    // a batch job's
    name,
    // the command's
    batch, jobs, plugin, quiet, timing,
};

enum class Syntax { commandLine, file };

// "--gain" or "\"gain_db\"".
std::string spelled(Setting setting, Syntax syntax);

// The file key of a setting ("gain_db"), or nullptr for one the command line alone takes.
const char* fileKey(Setting setting);

// The settings a scene's source takes, in the order messages list them.
const std::vector<Setting>& sourceSettings();

// The setting of a file key among `allowed`; nullopt for any other key.
std::optional<Setting> settingOfKey(const std::string& key, const std::vector<Setting>& allowed);

// The spelling among `known` nearest to a misspelt one ("--orbt": "--orbit", "gain": "gain_db"),
// or empty when none is near enough to be meant.
std::string nearestSpelling(const std::string& unknown, const std::vector<std::string>& known);

// Who describes the render, and how its failures are reported.
struct RuleContext {
    Syntax syntax;
    ExitCode failure;   // usage, badScene or badBatch
    std::string where;  // starts every message: "", "scene.json: source 2: ", "batch.json: job 1: "

    [[noreturn]] void fail(const std::string& what) const;
    std::string name(Setting setting) const { return spelled(setting, syntax); }
};

// What was given for one source; an empty optional was not given.
struct GivenSource {
    std::optional<std::string> file;
    std::optional<long long> channel;
    std::optional<bool> mix;
    std::optional<double> gainDb;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<std::string> path;
    std::optional<double> orbit;
    std::optional<double> radius;
};

// What was given for one render. The command's own settings (batch, jobs, plugin, quiet,
// timing) count only for which settings go together.
struct GivenRender {
    GivenSource source;
    std::optional<std::string> scene;
    std::optional<std::string> output;
    std::optional<long long> order;
    std::optional<long long> block;
    std::optional<std::string> norm;
    std::optional<bool> fuma;
    std::optional<std::string> subtype;
    std::optional<std::string> state;
    std::optional<std::string> saveState;
    std::optional<std::string> plot;
    std::optional<std::string> binaural;
    std::optional<std::string> hrtf;
    std::optional<std::string> decoder;
    std::optional<bool> covariance;
    std::optional<std::string> name;
    bool batch = false;
    bool jobs = false;
};

// Which settings were given.
std::vector<Setting> givenSettings(const GivenRender& given);
std::vector<Setting> givenSettings(const GivenSource& given);

// Fails on the first pair of given settings that exclude each other or of which one needs the
// other that is missing.
void checkTogether(const std::vector<Setting>& given, const RuleContext& context);

// A file name as given, relative to `folder` (the file that names it; empty on the command line).
// Empty names and names with a NUL character in them (which would cut them short) fail.
std::string resolvedFile(const std::string& file, Setting setting, const std::filesystem::path& folder,
                         const RuleContext& context);

// One source: its settings checked together, its values checked and its files resolved.
SourceRequest resolveSource(const GivenSource& given, const RuleContext& context, const std::filesystem::path& folder);

// One render: the settings checked together, an input (a file or a scene) and an output required,
// the values checked and the files resolved. A scene's sources are left to read; the command's
// shared options (plugin, quiet, timing) are the caller's.
RenderOptions resolveRender(const GivenRender& given, const RuleContext& context, const std::filesystem::path& folder);

// Text the user gave, as a message may show it: control characters and backslashes escaped (\n,
// \x1b, \\), so that nothing reaches the terminal as a command, and cut after about `longest`
// bytes with "..." (never inside a UTF-8 character).
std::string printable(const std::string& text, std::size_t longest);

// The libsndfile subtype of a sample format name ("float", "pcm24", ...); false for another name.
bool sampleFormatNamed(const std::string& name, int& subtype);

}  // namespace VelmoraRender

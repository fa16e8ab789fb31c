/*
 * Turns the settings a user gave, on the command line or in a scene or batch file, into checked
 * RenderOptions and SourceRequest values. givenSettings reduces the input to a list of the
 * settings present, checkTogether tests that list against the tables of exclusions and needs, and
 * only then do resolveSource and resolveRender check single values and resolve file names. The
 * first broken rule ends the work through RuleContext::fail, which throws, so later steps rely on
 * the earlier ones having passed. The context's syntax decides how messages spell a setting, which
 * lets one set of rules serve both kinds of input.
 */
#include "RenderRules.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <map>

namespace VelmoraRender {

namespace {

struct SettingSpelling {
    Setting setting;
    const char* option;  // on the command line; nullptr for one files alone hold
    const char* key;     // in scene and batch files; nullptr for one the command line alone takes
};

// Every row has at least one spelling that is not null; spelled falls back from one to the other
// and would build a string from a null pointer otherwise. A new Setting needs a row here, or
// spellingOf answers with the first one.
constexpr SettingSpelling kSpellings[] = {
    {Setting::file, "an input file", "file"},
    {Setting::channel, "--channel", "channel"},
    {Setting::mix, "--mix", "mix"},
    {Setting::gain, "--gain", "gain_db"},
    {Setting::x, "--x", "x"},
    {Setting::y, "--y", "y"},
    {Setting::path, "--path", "path"},
    {Setting::orbit, "--orbit", "orbit"},
    {Setting::radius, "--radius", "radius"},
    {Setting::scene, "--scene", "scene"},
    {Setting::output, "--output", "output"},
    {Setting::order, "--order", "order"},
    {Setting::block, "--block", "block"},
    {Setting::norm, "--norm", "norm"},
    {Setting::fuma, "--fuma", "fuma"},
    {Setting::subtype, "--subtype", "subtype"},
    {Setting::state, "--state", "state"},
    {Setting::saveState, "--save-state", "save_state"},
    {Setting::plot, "--plot", "plot"},
    {Setting::binaural, "--binaural", "binaural"},
    {Setting::hrtf, "--hrtf", "hrtf"},
    {Setting::decoder, "--decoder", "decoder"},
    {Setting::covariance, "--covariance", "covariance"},
    {Setting::name, nullptr, "name"},
    {Setting::batch, "--batch", nullptr},
    {Setting::jobs, "--jobs", nullptr},
    {Setting::plugin, "--plugin", nullptr},
    {Setting::quiet, "--quiet", nullptr},
    {Setting::timing, "--timing", nullptr},
};

const SettingSpelling& spellingOf(Setting setting)
{
    for (const SettingSpelling& s : kSpellings)
        if (s.setting == setting)
            return s;
    return kSpellings[0];
}

// Pairs of settings that exclude each other.
struct Exclusion {
    // The test is symmetric, but the command-line message reads "a excludes b", so the order of
    // the two shows.
    Setting a;
    Setting b;
};

// A setting that means nothing without another.
struct Need {
    Setting setting;
    Setting needed;
};

constexpr Setting kPerSource[] = {Setting::file, Setting::channel, Setting::mix,   Setting::gain,  Setting::x,
                                  Setting::y,    Setting::path,    Setting::orbit, Setting::radius};

// What a scene replaces: the source's settings and the state, which belongs to one instance.
constexpr Setting kSceneReplaces[] = {Setting::file, Setting::channel, Setting::mix,   Setting::gain,
                                      Setting::x,    Setting::y,       Setting::path,  Setting::orbit,
                                      Setting::radius, Setting::state, Setting::saveState};

// A batch file gives every render's own settings; beside it go only those that serve all jobs
// (jobs, plugin, quiet, timing).
constexpr Setting kBatchReplaces[] = {
    Setting::file,   Setting::channel, Setting::mix,   Setting::gain,      Setting::x,       Setting::y,
    Setting::path,   Setting::orbit,   Setting::radius, Setting::scene,    Setting::output,  Setting::order,
    Setting::block,  Setting::norm,    Setting::fuma,  Setting::subtype,   Setting::state,   Setting::saveState,
    Setting::plot,   Setting::binaural, Setting::hrtf,  Setting::decoder,   Setting::covariance,
};

// The order of the list decides which clash is reported when there are several: the two fixed
// pairs first, then the scene's, then the batch's. With --scene, --x and --y given, the message
// names --scene and --x, since x comes before y in kSceneReplaces.
std::vector<Exclusion> exclusions()
{
    std::vector<Exclusion> list = {{Setting::channel, Setting::mix}, {Setting::norm, Setting::fuma}};
    for (Setting s : kSceneReplaces)
        list.push_back({Setting::scene, s});
    for (Setting s : kBatchReplaces)
        list.push_back({Setting::batch, s});
    return list;
}

// Checked after the exclusions and the position rule, so a radius beside a keyframe path gets past
// those and fails here for want of an orbit.
constexpr Need kNeeds[] = {
    {Setting::radius, Setting::orbit},
    {Setting::hrtf, Setting::binaural},
    {Setting::decoder, Setting::binaural},
    {Setting::covariance, Setting::binaural},
    {Setting::jobs, Setting::batch},
};

bool contains(const std::vector<Setting>& given, Setting setting)
{
    return std::find(given.begin(), given.end(), setting) != given.end();
}

// Counts the fewest single-letter insertions, deletions and replacements that turn a into b,
// keeping one row of the usual table. After pass i, row[j] is the distance from the first i
// letters of a to the first j of b. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so the
// answer is 1. Two swapped letters cost 2.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, saved before row[0] is overwritten; the inner loop hands
        // it on the same way through above.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Here row[j] is still the previous pass's value (a letter of a dropped), while row[j
            // - 1] is already this pass's (a letter of b added).
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The message in resolveRender lists these names by hand, so a change here needs one there.
const std::map<std::string, int> kSubtypes = {
    {"float", SF_FORMAT_FLOAT}, {"double", SF_FORMAT_DOUBLE}, {"pcm16", SF_FORMAT_PCM_16},
    {"pcm24", SF_FORMAT_PCM_24}, {"pcm32", SF_FORMAT_PCM_32},
};

// The longest message part that quotes a given value.
constexpr std::size_t kLongestQuote = 64;

}  // namespace

// In file syntax the key comes back in double quotes, ready for a message. A setting without a
// spelling in the syntax asked for gets its other one, so the result is never empty.
std::string spelled(Setting setting, Syntax syntax)
{
    const SettingSpelling& s = spellingOf(setting);
    if (syntax == Syntax::commandLine)
        return s.option != nullptr ? s.option : s.key;
    return std::string("\"") + (s.key != nullptr ? s.key : s.option) + "\"";
}

// Null for a setting only the command line takes; callers must test before comparing, as
// settingOfKey does.
const char* fileKey(Setting setting) { return spellingOf(setting).key; }

const std::vector<Setting>& sourceSettings()
{
    static const std::vector<Setting> settings(std::begin(kPerSource), std::end(kPerSource));
    return settings;
}

// The match is exact, including case. A key that exists but is not in `allowed` gives nullopt just
// like an unknown one, so the caller decides which settings fit the place it is reading.
std::optional<Setting> settingOfKey(const std::string& key, const std::vector<Setting>& allowed)
{
    for (Setting s : allowed) {
        const char* k = fileKey(s);
        if (k != nullptr && key == k)
            return s;
    }
    return std::nullopt;
}

// Returns an empty string when nothing is near enough. On equal distances the earlier candidate
// stays, so the order of `known` matters.
std::string nearestSpelling(const std::string& unknown, const std::vector<std::string>& known)
{
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& candidate : known) {
        // A name that begins the other ("gain" for "gain_db") is as near as a slip of one letter.
        const bool prefix = unknown.size() >= 2 && (candidate.rfind(unknown, 0) == 0 || unknown.rfind(candidate, 0) == 0) &&
                            std::min(unknown.size(), candidate.size()) >= 3;
        // "gain" is 3 edits from "gain_db", beyond the limit of 1 for a four-letter word; counted
        // as 1 it is always within the limit, which is never below 1.
        const std::size_t distance = prefix ? 1 : editDistance(unknown, candidate);
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // Up to a third of the letters wrong, at least one, at most three.
    const std::size_t letters = std::max<std::size_t>(1, std::min<std::size_t>(3, unknown.size() / 3));
    // "binarual" has 8 letters, so 8 / 3 allows 2 edits, and "binaural" at distance 2 is offered.
    // "ordre" allows only 1, and "order" at distance 2 is not.
    return !best.empty() && bestDistance <= letters ? best : std::string();
}

// Must always throw: callers carry on without a return and read optionals or cast numbers that the
// failed test has just ruled out.
void RuleContext::fail(const std::string& what) const { throw RenderError(failure, where + what); }

// Being present is what counts, not the value: a mix given as false still excludes a channel.
std::vector<Setting> givenSettings(const GivenSource& g)
{
    std::vector<Setting> given;
    const std::pair<bool, Setting> present[] = {
        {g.file.has_value(), Setting::file},  {g.channel.has_value(), Setting::channel},
        {g.mix.has_value(), Setting::mix},    {g.gainDb.has_value(), Setting::gain},
        {g.x.has_value(), Setting::x},        {g.y.has_value(), Setting::y},
        {g.path.has_value(), Setting::path},  {g.orbit.has_value(), Setting::orbit},
        {g.radius.has_value(), Setting::radius},
    };
    for (const auto& [is, setting] : present)
        if (is)
            given.push_back(setting);
    return given;
}

// Plugin, quiet and timing are not reported, which is harmless as no exclusion or need names them.
// A rule about one of them would need an entry here first.
std::vector<Setting> givenSettings(const GivenRender& g)
{
    std::vector<Setting> given = givenSettings(g.source);
    const std::pair<bool, Setting> present[] = {
        {g.scene.has_value(), Setting::scene},       {g.output.has_value(), Setting::output},
        {g.order.has_value(), Setting::order},       {g.block.has_value(), Setting::block},
        {g.norm.has_value(), Setting::norm},         {g.fuma.has_value(), Setting::fuma},
        {g.subtype.has_value(), Setting::subtype},   {g.state.has_value(), Setting::state},
        {g.saveState.has_value(), Setting::saveState}, {g.plot.has_value(), Setting::plot},
        {g.binaural.has_value(), Setting::binaural}, {g.hrtf.has_value(), Setting::hrtf},
        {g.decoder.has_value(), Setting::decoder},   {g.covariance.has_value(), Setting::covariance},
        {g.name.has_value(), Setting::name},         {g.batch, Setting::batch},
        {g.jobs, Setting::jobs},
    };
    for (const auto& [is, setting] : present)
        if (is)
            given.push_back(setting);
    return given;
}

// Judges only which settings occur together, never their values, and stops at the first clash. It
// must run before values are resolved, because resolveSource picks the position with an if/else
// chain that would silently drop a second kind.
void checkTogether(const std::vector<Setting>& given, const RuleContext& context)
{
    const bool commandLine = context.syntax == Syntax::commandLine;
    for (const Exclusion& e : exclusions())
        if (contains(given, e.a) && contains(given, e.b))
            context.fail(commandLine ? context.name(e.a) + " excludes " + context.name(e.b)
                                     : context.name(e.a) + " and " + context.name(e.b) + " exclude each other");

    // One position: x and y together, a keyframe path, or an orbit.
    const bool fixed = contains(given, Setting::x) || contains(given, Setting::y);
    // x and y count as one kind, so both together give 1 and are fine, while y with an orbit gives
    // 2.
    const int kinds = fixed + contains(given, Setting::path) + contains(given, Setting::orbit);
    if (kinds > 1) {
        // With at least two kinds present, these two choices name different settings that were
        // both given: y and an orbit yield y and orbit, a path and an orbit yield path and orbit.
        // If all three kinds are given, the path goes unnamed except in the list of choices.
        const Setting first = fixed ? (contains(given, Setting::x) ? Setting::x : Setting::y) : Setting::path;
        const Setting second = contains(given, Setting::orbit) ? Setting::orbit : Setting::path;
        const std::string choice = "give one position: " + context.name(Setting::x) + "/" + context.name(Setting::y) +
                                   ", " + context.name(Setting::path) + " or " + context.name(Setting::orbit);
        context.fail(commandLine ? context.name(first) + " excludes " + context.name(second) + " (" + choice + ")"
                                 : choice);
    }

    for (const Need& n : kNeeds)
        if (contains(given, n.setting) && !contains(given, n.needed))
            context.fail(context.name(n.setting) + (commandLine ? " requires " : " needs ") + context.name(n.needed));
}

// A relative name is taken from `folder`, so "a.wav" with folder "/scenes" becomes
// "/scenes/a.wav"; an absolute name, or any name with an empty folder, comes back unchanged.
// Whether the file exists is not looked at.
std::string resolvedFile(const std::string& file, Setting setting, const std::filesystem::path& folder,
                         const RuleContext& context)
{
    const std::string prefix = context.name(setting) + (context.syntax == Syntax::commandLine ? ": " : " ");
    if (file.empty())
        context.fail(prefix + "must be a file name, not empty");
    if (file.find('\0') != std::string::npos)
        context.fail(prefix + "holds a NUL character, which no file name can (it would cut the name short)");
    const std::filesystem::path path(file);
    return path.is_absolute() || folder.empty() ? file : (folder / path).string();
}

namespace {

std::string valuePrefix(const RuleContext& context, Setting setting)
{
    return context.name(setting) + (context.syntax == Syntax::commandLine ? ": " : " ");
}

// The optional must hold a value; callers test it first. NaN and both infinities are refused, so
// the comparisons that follow, such as the one against a negative radius, can be trusted to mean
// something.
double finiteNumber(const std::optional<double>& value, Setting setting, const RuleContext& context)
{
    if (!std::isfinite(*value))
        context.fail(valuePrefix(context, setting) + "must be a finite number");
    return *value;
}

// Both limits are allowed values, and the optional must be filled. The test is done in long long,
// before the caller narrows to int: 4294967297 is refused here, where a cast to a 32-bit int first
// would have turned it into 1.
long long wholeNumber(const std::optional<long long>& value, Setting setting, long long lowest, long long highest,
                      const RuleContext& context)
{
    if (*value < lowest || *value > highest)
        context.fail(valuePrefix(context, setting) + "must be a whole number from " + std::to_string(lowest) + " to " +
                     std::to_string(highest));
    return *value;
}

// Limits and escapes what the user typed, so a long or multi-line value cannot break up a one-line
// message.
std::string quoted(const std::string& text) { return "\"" + printable(text, kLongestQuote) + "\""; }

}  // namespace

// Checks the combination itself, so it can be called for a source alone. For one that comes
// through resolveRender this repeats part of a check already passed.
SourceRequest resolveSource(const GivenSource& given, const RuleContext& context, const std::filesystem::path& folder)
{
    checkTogether(givenSettings(given), context);
    SourceRequest source;
    if (!given.file)
        context.fail(context.name(Setting::file) + " is missing");
    source.file = resolvedFile(*given.file, Setting::file, folder, context);

    if (given.channel) {
        if (*given.channel < 1)
            context.fail(valuePrefix(context, Setting::channel) + "must be a whole number from 1 (channels count from 1)");
        // Bounds the number before the cast to int; 1048576 itself still passes. Whether the file
        // really has that channel cannot be known here, as the file is not opened.
        if (*given.channel > (1 << 20))
            context.fail(valuePrefix(context, Setting::channel) + "is beyond the channels of any file");
        source.pick = {ChannelPick::Kind::channel, static_cast<int>(*given.channel)};
    }
    // A mix given as false leaves the default pick, the first channel. It cannot override a chosen
    // channel, since checkTogether refuses the two together.
    if (given.mix && *given.mix)
        source.pick.kind = ChannelPick::Kind::mix;
    if (given.gainDb)
        source.gainDb = finiteNumber(given.gainDb, Setting::gain, context);

    PositionRequest& position = source.position;
    // One coordinate is enough and the other becomes 0: x = 2 alone puts the source at (2, 0).
    // With no position setting at all the kind stays none. Distances are not limited at this
    // point.
    if (given.x || given.y) {
        position.kind = PositionRequest::Kind::fixed;
        position.x = given.x ? finiteNumber(given.x, Setting::x, context) : 0.0;
        position.y = given.y ? finiteNumber(given.y, Setting::y, context) : 0.0;
    } else if (given.path) {
        position.kind = PositionRequest::Kind::keyframes;
        position.keyframeFile = resolvedFile(*given.path, Setting::path, folder, context);
    } else if (given.orbit) {
        position.kind = PositionRequest::Kind::orbit;
        position.orbitSeconds = finiteNumber(given.orbit, Setting::orbit, context);
        // PositionPath::at takes the time modulo the period and divides by it, so 0 has no meaning
        // there. A negative period is accepted and turns the other way.
        if (position.orbitSeconds == 0.0)
            context.fail(valuePrefix(context, Setting::orbit) + "must not be 0 (it is the time of one turn)");
        if (given.radius)
            position.orbitRadius = finiteNumber(given.radius, Setting::radius, context);
        // Tests the default radius too when none was given. A radius of 0 is allowed.
        if (position.orbitRadius < 0.0)
            context.fail(valuePrefix(context, Setting::radius) + "must not be negative");
    }
    return source;
}

// bundlePath, quiet, timing and threads keep their defaults, and a name, batch or jobs setting has
// no place in the result; the caller deals with those.
RenderOptions resolveRender(const GivenRender& given, const RuleContext& context, const std::filesystem::path& folder)
{
    const bool commandLine = context.syntax == Syntax::commandLine;
    checkTogether(givenSettings(given), context);
    if (!given.source.file && !given.scene)
        context.fail(commandLine ? "give an input file or --scene FILE, or --batch FILE (see --help)"
                                 : "give " + context.name(Setting::file) + " or " + context.name(Setting::scene));
    if (!given.output)
        context.fail(context.name(Setting::output) + (commandLine ? " is required (see --help)" : " is missing"));

    RenderOptions o;
    o.output = resolvedFile(*given.output, Setting::output, folder, context);
    // With a scene, sources stays empty and only the scene's path is recorded. No source setting
    // can be lost by this, because checkTogether has refused any beside a scene.
    if (given.scene)
        o.sceneFile = resolvedFile(*given.scene, Setting::scene, folder, context);
    else
        o.sources.push_back(resolveSource(given.source, context, folder));

    if (given.order)
        o.order = static_cast<int>(wholeNumber(given.order, Setting::order, 1, 3, context));
    if (given.block)
        o.blockSize = static_cast<int>(wholeNumber(given.block, Setting::block, 1, 65536, context));
    if (given.norm) {
        if (*given.norm != "sn3d" && *given.norm != "n3d")
            context.fail(valuePrefix(context, Setting::norm) + "must be \"sn3d\" or \"n3d\", not " + quoted(*given.norm));
        o.normalisation = *given.norm == "n3d" ? Normalisation::n3d : Normalisation::sn3d;
    }
    // Has to follow the order setting, whose result it reads. As the default order is 3, asking
    // for FuMa without giving an order fails as well.
    if (given.fuma && *given.fuma) {
        if (o.order != 1)
            context.fail(valuePrefix(context, Setting::fuma) + "FuMa output is first order only: give " +
                         (commandLine ? "--order 1" : "\"order\": 1"));
        o.normalisation = Normalisation::fuma;
    }
    // sampleFormatNamed writes o.subtype as part of the test; without the setting it stays 0, the
    // output format's own.
    if (given.subtype && !sampleFormatNamed(*given.subtype, o.subtype))
        context.fail(valuePrefix(context, Setting::subtype) +
                     "must be one of \"float\", \"double\", \"pcm16\", \"pcm24\", \"pcm32\", not " + quoted(*given.subtype));
    if (given.decoder && !headphoneDecoderNamed(*given.decoder, o.decoder))
        context.fail(valuePrefix(context, Setting::decoder) + "must be \"magls\" or \"ring\", not " + quoted(*given.decoder));
    if (given.covariance && *given.covariance) {
        // Read after the decoder setting has been applied. The default decoder is magls, so
        // covariance without a decoder passes.
        if (o.decoder != HeadphoneDecoder::magls)
            context.fail(commandLine ? "--covariance: only the magls decoder takes it"
                                     : context.name(Setting::covariance) + " is for the \"magls\" decoder only");
        o.covariance = true;
    }

    // Pairs each optional name with its setting, for messages, and the member it fills. A name not
    // given leaves that member empty, which filesRead and filesWritten take as "not asked for";
    // resolvedFile refuses a given but empty name, so the two cases stay apart.
    const std::pair<const std::optional<std::string>*, std::pair<Setting, std::string*>> files[] = {
        {&given.state, {Setting::state, &o.stateFile}},         {&given.saveState, {Setting::saveState, &o.saveStateFile}},
        {&given.plot, {Setting::plot, &o.plotFile}},            {&given.binaural, {Setting::binaural, &o.binauralFile}},
        {&given.hrtf, {Setting::hrtf, &o.hrtfFile}},
    };
    for (const auto& [value, into] : files)
        if (*value)
            *into.second = resolvedFile(**value, into.first, folder, context);
    return o;
}

// `longest` counts bytes of the result and is tested before each character, so a final escape may
// pass it: with 63 of 64 bytes used, a control character still adds its 4. The closing "..." comes
// on top.
std::string printable(const std::string& text, std::size_t longest)
{
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && out.size() < longest; ++i) {
        // Unsigned, because where char is signed the bytes of UTF-8's longer characters would be
        // negative and be escaped as control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    // Cut where a character begins, not inside one of UTF-8's several bytes.
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80 && !out.empty()) {
        // With a limit of 4, "abcé" stops after the first byte of "é". The next byte is a
        // continuation byte, so that first byte is taken back and the result is "abc...". Such
        // bytes are copied one for one, so out and i step back together.
        out.pop_back();
        --i;
    }
    return i < text.size() ? out + "..." : out;
}

// On an unknown name `subtype` is left as it was.
bool sampleFormatNamed(const std::string& name, int& subtype)
{
    const auto found = kSubtypes.find(name);
    if (found == kSubtypes.end())
        return false;
    subtype = found->second;
    return true;
}

}  // namespace VelmoraRender

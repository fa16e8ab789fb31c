/*
 * Turns a JSON list of render jobs into BatchJob records, and throws RenderError with
 * ExitCode::badBatch at the first fault it finds. readBatchFile loads the text and passes it to
 * parseBatch, which checks the outer object and has parseJob build each job through a JobReader
 * that checks types and ranges. Relative paths are resolved against the batch's folder on the way.
 * Only when every job is built does checkJobsApart compare their files, since a conflict can lie
 * between any two of them.
 */
#include "BatchFile.h"

#include "CommandLine.h"
#include "RenderError.h"
#include "SceneFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace VelmoraRender {

namespace {

using nlohmann::json;

// Keys in this set are gathered for parseSceneSource, while those in kJobKeys are read by parseJob
// itself. A key in neither set is refused, so a new option must be listed here as well as read.
const std::set<std::string> kSourceKeys = {"file", "channel", "mix", "gain_db", "x", "y", "path", "orbit", "radius"};
const std::set<std::string> kJobKeys = {"name", "output", "scene", "order", "block", "norm", "fuma", "subtype",
                                        "state", "save_state", "plot", "binaural", "hrtf", "decoder",
                                        "covariance"};

// An absolute name is returned as written; "out/a.wav" with the folder "/work" becomes
// "/work/out/a.wav". An empty folder leaves the name relative to the working directory.
std::string resolved(const std::filesystem::path& folder, const std::string& file)
{
    const std::filesystem::path path(file);
    return path.is_absolute() ? file : (folder / path).string();
}

// Typed access to one job's values, with errors that name the job. It keeps references to the
// entry and the folder, so both must outlive it. Call has() before a getter: on an absent key at()
// throws the JSON library's own exception, not a RenderError.
class JobReader {
public:
    JobReader(const json& entry, std::string where, const std::filesystem::path& folder)
        : entry_(entry), where_(std::move(where)), folder_(folder)
    {
    }

    [[noreturn]] void fail(const std::string& what) const { throw RenderError(ExitCode::badBatch, where_ + what); }
    const std::string& where() const { return where_; }
    bool has(const char* key) const { return entry_.contains(key); }

    // Refuses an empty name because an empty path in the options stands for "not given", as
    // checkJobsApart relies on.
    std::string file(const char* key) const
    {
        const json& value = entry_.at(key);
        if (!value.is_string() || value.get<std::string>().empty())
            fail(std::string("\"") + key + "\" must be a file name");
        return resolved(folder_, value.get<std::string>());
    }

    std::string text(const char* key) const
    {
        const json& value = entry_.at(key);
        if (!value.is_string())
            fail(std::string("\"") + key + "\" must be a text");
        return value.get<std::string>();
    }

    // Both bounds are allowed. A number written as 2.0 is refused, since the parser stores it as
    // floating point. The range is tested as long long, before parseJob narrows the result to int.
    long long whole(const char* key, long long lowest, long long highest) const
    {
        const json& value = entry_.at(key);
        if (!value.is_number_integer() || value.get<long long>() < lowest || value.get<long long>() > highest)
            fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lowest) + " to " +
                 std::to_string(highest));
        return value.get<long long>();
    }

    bool flag(const char* key) const
    {
        const json& value = entry_.at(key);
        if (!value.is_boolean())
            fail(std::string("\"") + key + "\" must be true or false");
        return value.get<bool>();
    }

private:
    const json& entry_;
    std::string where_;
    const std::filesystem::path& folder_;
};

// Takes only the bundle path, quiet and timing from the shared options; everything else keeps its
// RenderOptions default unless the entry sets it. The number counts from 1, for messages.
BatchJob parseJob(const json& entry, std::size_t number, const std::string& name, const std::filesystem::path& folder,
                  const RenderOptions& shared)
{
    const std::string where = name + ": job " + std::to_string(number) + ": ";
    if (!entry.is_object())
        throw RenderError(ExitCode::badBatch, where + "must be an object");
    const JobReader read(entry, where, folder);
    // The source's keys go into an object of their own, so that it can be handed on whole and its
    // emptiness shows whether a scene stands alone.
    json source = json::object();
    for (const auto& item : entry.items()) {
        if (kSourceKeys.count(item.key()) != 0)
            source[item.key()] = item.value();
        else if (kJobKeys.count(item.key()) == 0)
            read.fail("unknown key \"" + item.key() + "\"");
    }

    BatchJob job;
    RenderOptions& o = job.options;
    o.bundlePath = shared.bundlePath;
    o.quiet = shared.quiet;
    o.timing = shared.timing;
    if (!read.has("output"))
        read.fail("\"output\" is missing");
    o.output = read.file("output");
    // Without a name the job is called after its output's last component: "out/take1.wav" gives
    // "take1.wav". An output such as "out/" has none, so it fails the next test.
    job.name = read.has("name") ? read.text("name") : std::filesystem::path(o.output).filename().string();
    if (job.name.empty())
        read.fail("\"name\" must not be empty");

    if (read.has("scene")) {
        if (!source.empty())
            read.fail("\"scene\" and \"" + source.items().begin().key() + "\" exclude each other");
        if (read.has("state") || read.has("save_state"))
            read.fail("a scene takes no \"state\" or \"save_state\"");
        o.sceneFile = read.file("scene");
    } else {
        if (!source.contains("file"))
            read.fail("give \"file\" or \"scene\"");
        try {
            o.sources.push_back(parseSceneSource(source, where, folder));
        } catch (const RenderError& e) {
            // Keeps the message but replaces the exit code, so a bad source inside a batch is
            // reported as a bad batch.
            throw RenderError(ExitCode::badBatch, e.what());
        }
    }

    if (read.has("order"))
        o.order = static_cast<int>(read.whole("order", 1, 3));
    if (read.has("block"))
        o.blockSize = static_cast<int>(read.whole("block", 1, 65536));
    // This tests presence, not value: even "fuma": false cannot stand beside "norm".
    if (read.has("norm") && read.has("fuma"))
        read.fail("\"norm\" and \"fuma\" exclude each other");
    if (read.has("norm")) {
        const std::string norm = read.text("norm");
        if (norm != "sn3d" && norm != "n3d")
            read.fail("\"norm\" must be \"sn3d\" or \"n3d\"");
        o.normalisation = norm == "n3d" ? Normalisation::n3d : Normalisation::sn3d;
    }
    if (read.has("fuma") && read.flag("fuma")) {
        // Looks at the option, not the key, so the order must have been read by now; when the key
        // is absent the default order is what counts.
        if (o.order != 1)
            read.fail("FuMa output is first order only: give \"order\": 1");
        o.normalisation = Normalisation::fuma;
    }
    if (read.has("subtype") && !sampleFormatNamed(read.text("subtype"), o.subtype))
        read.fail("\"subtype\" must be one of \"float\", \"double\", \"pcm16\", \"pcm24\", \"pcm32\"");
    if (read.has("state"))
        o.stateFile = read.file("state");
    if (read.has("save_state"))
        o.saveStateFile = read.file("save_state");
    if (read.has("plot"))
        o.plotFile = read.file("plot");
    if (read.has("binaural"))
        o.binauralFile = read.file("binaural");
    if (read.has("hrtf")) {
        if (!read.has("binaural"))
            read.fail("\"hrtf\" needs \"binaural\"");
        o.hrtfFile = read.file("hrtf");
    }
    if (read.has("decoder")) {
        if (!read.has("binaural"))
            read.fail("\"decoder\" needs \"binaural\"");
        if (!headphoneDecoderNamed(read.text("decoder"), o.decoder))
            read.fail("\"decoder\" must be \"magls\" or \"ring\"");
    }
    if (read.has("covariance") && read.flag("covariance")) {
        if (!read.has("binaural"))
            read.fail("\"covariance\" needs \"binaural\"");
        // Needs the decoder settled above, whether by its key or by default. A false "covariance"
        // skips these tests, even without "binaural".
        if (o.decoder != HeadphoneDecoder::magls)
            read.fail("\"covariance\" is for the \"magls\" decoder only");
        o.covariance = true;
    }
    return job;
}

// One name for one file, however it is spelt; files that do not exist yet compare by their path.
std::string identity(const std::string& path)
{
    // Resolves links and dots in the part of the path that exists and tidies the rest, so
    // "/w/./a.wav" and "/w/a.wav" compare equal. The error code form avoids an exception; on an
    // error the path is made absolute and tidied by its text alone.
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path).lexically_normal().string() : canonical.string();
}

// No two jobs write one file, and no job writes what another reads: they run in any order.
void checkJobsApart(const std::vector<BatchJob>& jobs, const std::string& name)
{
    // From a file's identity to the index of the first job that writes it.
    std::map<std::string, std::size_t> writers;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const RenderOptions& o = jobs[j].options;
        for (const std::string* file : {&o.output, &o.plotFile, &o.binauralFile, &o.saveStateFile}) {
            std::error_code error;
            // With the error code, a file that does not exist yet gives a type rather than an
            // exception, and goes on to be compared.
            const auto kind = std::filesystem::status(*file, error).type();
            // A device or FIFO takes what each job writes (several may discard into /dev/null).
            if (file->empty() || kind == std::filesystem::file_type::character ||
                kind == std::filesystem::file_type::block || kind == std::filesystem::file_type::fifo)
                continue;
            // emplace leaves an existing entry alone, so on a clash it still names the earlier job
            // for the message.
            const auto [at, added] = writers.emplace(identity(*file), j);
            if (!added && at->second != j)
                throw RenderError(ExitCode::badBatch, name + ": jobs " + std::to_string(at->second + 1) + " and " +
                                                          std::to_string(j + 1) + " both write " + *file);
        }
    }
    // A second pass, because a job may read what a later one in the list writes, and the map must
    // be complete to show it.
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const RenderOptions& o = jobs[j].options;
        std::vector<std::string> reads = {o.sceneFile, o.stateFile, o.hrtfFile};
        for (const SourceRequest& source : o.sources)
            reads.insert(reads.end(), {source.file, source.position.keyframeFile});
        for (const std::string& file : reads) {
            if (file.empty())
                continue;
            const auto writer = writers.find(identity(file));
            // A job may read a file it writes itself, such as a state loaded from and saved to one
            // path.
            if (writer != writers.end() && writer->second != j)
                throw RenderError(ExitCode::badBatch, name + ": job " + std::to_string(j + 1) + " reads " + file +
                                                          ", which job " + std::to_string(writer->second + 1) +
                                                          " writes");
        }
    }
}

}  // namespace

std::vector<BatchJob> parseBatch(const std::string& text, const std::string& name, const std::filesystem::path& folder,
                                 const RenderOptions& shared)
{
    json batch;
    try {
        batch = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // The library's messages open with a bracketed tag like "[json.exception.parse_error.101]
        // "; the text after it is what the user needs. Without a tag the whole message is kept.
        const auto tagEnd = what.find("] ");
        throw RenderError(ExitCode::badBatch,
                          name + ": not valid JSON: " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)));
    } catch (const json::out_of_range&) {
        // The parser throws this for a number beyond a double's range, such as 1e999.
        throw RenderError(ExitCode::badBatch, name + ": holds a number too large for a number");
    }
    if (!batch.is_object() || !batch.contains("jobs"))
        throw RenderError(ExitCode::badBatch, name + ": expected an object with a \"jobs\" list");
    // Refused rather than ignored, so a misspelt or misplaced key does not go unnoticed.
    for (const auto& item : batch.items())
        if (item.key() != "jobs")
            throw RenderError(ExitCode::badBatch, name + ": unknown key \"" + item.key() + "\"");
    const json& list = batch.at("jobs");
    if (!list.is_array() || list.empty())
        throw RenderError(ExitCode::badBatch, name + ": \"jobs\" must be a list of at least one job");

    std::vector<BatchJob> jobs;
    for (std::size_t i = 0; i < list.size(); ++i)
        jobs.push_back(parseJob(list[i], i + 1, name, folder, shared));
    // Reports jobs by index plus one, matching the numbers given to parseJob, so the list must
    // keep the batch's order.
    checkJobsApart(jobs, name);
    return jobs;
}

std::vector<BatchJob> readBatchFile(const std::string& path, const RenderOptions& shared)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw RenderError(ExitCode::badBatch, "cannot read batch file " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    // An empty file inserts nothing and leaves an empty text, which parseBatch then refuses as
    // invalid JSON.
    text << file.rdbuf();
    // Names in the batch are relative to the batch file's own folder: "sets/a.json" gives "sets",
    // and a bare "a.json" gives an empty folder.
    return parseBatch(text.str(), path, std::filesystem::path(path).parent_path(), shared);
}

}  // namespace VelmoraRender

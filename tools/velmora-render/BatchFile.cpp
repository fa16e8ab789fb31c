#include "BatchFile.h"

#include "JsonSettings.h"
#include "RenderError.h"
#include "RenderRules.h"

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

BatchJob parseJob(const json& entry, std::size_t number, const std::string& name, const std::filesystem::path& folder,
                  const RenderOptions& shared)
{
    const RuleContext context{Syntax::file, ExitCode::badBatch, name + ": job " + std::to_string(number) + ": "};
    const GivenRender given = readGivenRender(entry, context);
    BatchJob job;
    job.options = resolveRender(given, context, folder);
    RenderOptions& o = job.options;
    o.bundlePath = shared.bundlePath;
    o.quiet = shared.quiet;
    o.timing = shared.timing;
    job.name = given.name ? *given.name : std::filesystem::path(o.output).filename().string();
    if (job.name.empty())
        context.fail("\"name\" must not be empty");
    return job;
}

// One name for one file, however it is spelt; files that do not exist yet compare by their path.
std::string identity(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path).lexically_normal().string() : canonical.string();
}

// No two jobs write one file, and no job writes what another reads: they run in any order.
void checkJobsApart(const std::vector<BatchJob>& jobs, const std::string& name)
{
    std::map<std::string, std::size_t> writers;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const RenderOptions& o = jobs[j].options;
        for (const std::string* file : {&o.output, &o.plotFile, &o.binauralFile, &o.saveStateFile}) {
            std::error_code error;
            const auto kind = std::filesystem::status(*file, error).type();
            // A device or FIFO takes what each job writes (several may discard into /dev/null).
            if (file->empty() || kind == std::filesystem::file_type::character ||
                kind == std::filesystem::file_type::block || kind == std::filesystem::file_type::fifo)
                continue;
            const auto [at, added] = writers.emplace(identity(*file), j);
            if (!added && at->second != j)
                throw RenderError(ExitCode::badBatch, name + ": jobs " + std::to_string(at->second + 1) + " and " +
                                                          std::to_string(j + 1) + " both write " + *file);
        }
    }
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const RenderOptions& o = jobs[j].options;
        std::vector<std::string> reads = {o.sceneFile, o.stateFile, o.hrtfFile};
        for (const SourceRequest& source : o.sources)
            reads.insert(reads.end(), {source.file, source.position.keyframeFile});
        for (const std::string& file : reads) {
            if (file.empty())
                continue;
            const auto writer = writers.find(identity(file));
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
        const auto tagEnd = what.find("] ");
        throw RenderError(ExitCode::badBatch,
                          name + ": not valid JSON: " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)));
    } catch (const json::out_of_range&) {
        throw RenderError(ExitCode::badBatch, name + ": holds a number too large for a number");
    }
    if (!batch.is_object() || !batch.contains("jobs"))
        throw RenderError(ExitCode::badBatch, name + ": expected an object with a \"jobs\" list");
    for (const auto& item : batch.items())
        if (item.key() != "jobs")
            throw RenderError(ExitCode::badBatch, name + ": unknown key \"" + item.key() + "\"");
    const json& list = batch.at("jobs");
    if (!list.is_array() || list.empty())
        throw RenderError(ExitCode::badBatch, name + ": \"jobs\" must be a list of at least one job");

    std::vector<BatchJob> jobs;
    for (std::size_t i = 0; i < list.size(); ++i)
        jobs.push_back(parseJob(list[i], i + 1, name, folder, shared));
    checkJobsApart(jobs, name);
    return jobs;
}

std::vector<BatchJob> readBatchFile(const std::string& path, const RenderOptions& shared)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw RenderError(ExitCode::badBatch, "cannot read batch file " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    text << file.rdbuf();
    return parseBatch(text.str(), path, std::filesystem::path(path).parent_path(), shared);
}

}  // namespace VelmoraRender

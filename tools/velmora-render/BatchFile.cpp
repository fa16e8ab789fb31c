#include "BatchFile.h"

#include "JsonSettings.h"
#include "RenderError.h"
#include "RenderFiles.h"
#include "RenderRules.h"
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

// How much of a job's name its messages show.
constexpr std::size_t kLongestName = 60;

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
    if (given.name && given.name->empty())
        context.fail("\"name\" must not be empty");
    job.name = printable(given.name ? *given.name : std::filesystem::path(o.output).filename().string(), kLongestName);
    return job;
}

// No two jobs write one file, no job writes what any job reads (another's inputs, keyframes,
// scenes and the sources in them, states and HRTF sets, its own, or the batch file): they run in
// any order, and nothing a batch needs is replaced while it runs.
void checkJobsApart(const std::vector<BatchJob>& jobs, const std::string& name)
{
    struct Writer {
        std::size_t job;
        std::string role;
    };
    std::map<std::string, Writer> writers;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        for (const RenderFile& file : filesWritten(jobs[j].options)) {
            // A device or FIFO takes what each job writes (several may discard into /dev/null).
            if (file.path.empty() || writtenInPlace(file.path))
                continue;
            const auto [at, added] = writers.emplace(fileIdentity(file.path), Writer{j, file.role});
            if (added)
                continue;
            if (at->second.job != j)
                throw RenderError(ExitCode::badBatch, name + ": jobs " + std::to_string(at->second.job + 1) + " and " +
                                                          std::to_string(j + 1) + " both write " + file.path);
            throw RenderError(ExitCode::badBatch, name + ": job " + std::to_string(j + 1) + " writes " + file.path +
                                                      " twice (" + at->second.role + " and " + file.role + ")");
        }
    }
    const auto writerOf = [&](const std::string& path) -> const Writer* {
        const auto found = writers.find(fileIdentity(path));
        return found == writers.end() ? nullptr : &found->second;
    };
    if (const Writer* writer = writerOf(name))
        throw RenderError(ExitCode::badBatch, name + ": job " + std::to_string(writer->job + 1) +
                                                  " would overwrite the batch file itself");
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        for (const RenderFile& file : filesRead(jobs[j].options)) {
            const Writer* writer = file.path.empty() ? nullptr : writerOf(file.path);
            if (writer == nullptr)
                continue;
            if (writer->job == j)
                throw RenderError(ExitCode::badBatch, name + ": job " + std::to_string(j + 1) + ": " + writer->role +
                                                          " would overwrite " + file.role + " " + file.path);
            throw RenderError(ExitCode::badBatch, name + ": job " + std::to_string(j + 1) + " reads " + file.path +
                                                      ", which job " + std::to_string(writer->job + 1) + " writes");
        }
    }
}

// The sources of every scene job, read now so that the check above sees them. A scene that
// cannot be read is left to its job, which fails with the reason when it runs.
void readScenes(std::vector<BatchJob>& jobs)
{
    for (BatchJob& job : jobs) {
        if (job.options.sceneFile.empty())
            continue;
        try {
            job.options.sources = readSceneFile(job.options.sceneFile);
        } catch (const RenderError&) {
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
    readScenes(jobs);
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

/*
 * Lists the paths one render reads and writes, and refuses a render whose outputs would collide
 * with them or each other. filesRead and filesWritten turn the options into pairs of role and
 * path; checkFilesApart compares these by the key fileIdentity makes, once writtenInPlace has let
 * devices and FIFOs through. Nothing is cached, so an answer holds for the file system as it was
 * at the call.
 */
#include "RenderFiles.h"

#include "HrtfSet.h"

#include <filesystem>
#include <sys/stat.h>

namespace VelmoraRender {

std::vector<RenderFile> filesRead(const RenderOptions& options)
{
    std::vector<RenderFile> files;
    for (const SourceRequest& source : options.sources) {
        files.push_back({"the input", source.file});
        if (!source.position.keyframeFile.empty())
            files.push_back({"the keyframe file", source.position.keyframeFile});
    }
    if (!options.sceneFile.empty())
        files.push_back({"the scene file", options.sceneFile});
    if (!options.stateFile.empty())
        files.push_back({"the state file", options.stateFile});
    // The set counts as read only when headphone output is asked for; an empty hrtfFile then
    // stands for the default set, which no output may overwrite either.
    if (!options.binauralFile.empty())
        files.push_back({"the HRTF set", options.hrtfFile.empty() ? kDefaultHrtfSet : options.hrtfFile});
    return files;
}

std::vector<RenderFile> filesWritten(const RenderOptions& options)
{
    std::vector<RenderFile> files = {{"--output", options.output}};
    if (!options.plotFile.empty())
        files.push_back({"--plot", options.plotFile});
    if (!options.saveStateFile.empty())
        files.push_back({"--save-state", options.saveStateFile});
    if (!options.binauralFile.empty())
        files.push_back({"--binaural", options.binauralFile});
    return files;
}

std::string fileIdentity(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link and its target get one key. The leading word keeps an
    // inode key from ever equalling a path key.
    if (stat(path.c_str(), &status) == 0)
        return "inode " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return "path " + (error ? std::filesystem::absolute(path, error).lexically_normal().string() : canonical.string());
}

bool writtenInPlace(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode));
}

void checkFilesApart(const RenderOptions& options)
{
    const std::vector<RenderFile> written = filesWritten(options);
    const std::vector<RenderFile> read = filesRead(options);
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i].path.empty() || writtenInPlace(written[i].path))
            continue;
        const std::string identity = fileIdentity(written[i].path);
        // Starting at i + 1 compares each pair once. A device at j needs no skip, as its key
        // differs from that of the ordinary file at i.
        for (std::size_t j = i + 1; j < written.size(); ++j)
            if (!written[j].path.empty() && fileIdentity(written[j].path) == identity)
                throw RenderError(ExitCode::usage, written[i].role + " and " + written[j].role + " name the same file");
        for (const RenderFile& input : read)
            if (!input.path.empty() && fileIdentity(input.path) == identity)
                throw RenderError(ExitCode::usage, written[i].role + " would overwrite " + input.role + " " + input.path);
    }
}

}  // namespace VelmoraRender

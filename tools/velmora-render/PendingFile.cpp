#include "PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace VelmoraRender {

PendingFile::PendingFile(std::string target, ExitCode failure) : target_(std::move(target)), failure_(failure)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(target_, ignored))
        fail("it is a folder");
    const std::filesystem::path path(target_);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        fail(std::strerror(errno));
    // mkstemp makes the file private; the finished output gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temporary_ = pattern;
}

PendingFile::~PendingFile()
{
    if (!committed_)
        std::remove(temporary_.c_str());
}

void PendingFile::writeAll(const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(temporary_.c_str(), "wb");
    if (file == nullptr)
        fail(std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        fail(std::strerror(errno));
}

void PendingFile::commit()
{
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(std::strerror(errno));
    committed_ = true;
}

void PendingFile::fail(const std::string& reason) const
{
    throw RenderError(failure_, "cannot write " + target_ + ": " + reason);
}

}  // namespace VelmoraRender

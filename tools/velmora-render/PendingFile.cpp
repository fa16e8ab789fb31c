#include "PendingFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace VelmoraRender {

namespace {

namespace fs = std::filesystem;

// The kernel's own limit on a chain of symbolic links.
constexpr int kMostLinks = 40;

// How often a FIFO without a reader is tried again: a Ctrl-C ends the wait this soon.
constexpr useconds_t kFifoPollMicroseconds = 10000;

std::atomic<const volatile std::sig_atomic_t*> interruptFlag{nullptr};

// The name a chain of symbolic links ends at (the name itself when it is no link); a relative
// link counts from its own folder. Empty when the chain is too long.
std::string followLinks(const std::string& name)
{
    fs::path path(name);
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path.string();
        std::error_code error;
        const fs::path to = fs::read_symlink(path, error);
        if (error)
            return path.string();
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return {};
}

// Why the user may not write the existing file, or nothing. Root passes every permission check,
// so for root a file that grants writing to nobody is the write-protected one.
std::string whyNotWritable(const std::string& path, const struct stat& status)
{
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES ? "it is write-protected" : std::strerror(errno);
    if (geteuid() == 0 && (status.st_mode & 0222) == 0)
        return "it is write-protected";
    return {};
}

fs::path folderOf(const std::string& path)
{
    const fs::path p(path);
    return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// The start of the hidden names a render gives the output `path` on its way: ".name.velmora-".
std::string hiddenPrefix(const std::string& path) { return "." + fs::path(path).filename().string() + ".velmora-"; }

// A hidden name beside `path` that says which process made it: ".name.velmora-PID-suffix".
std::string hiddenName(const std::string& path, const std::string& suffix)
{
    return (folderOf(path) / (hiddenPrefix(path) + std::to_string(getpid()) + "-" + suffix)).string();
}

// Removes the hidden files that renders of `path` killed on the way left beside it: those of
// processes that are gone. A process that still runs may be finishing its own.
void removeLeftovers(const std::string& path)
{
    const std::string prefix = hiddenPrefix(path);
    std::error_code error;
    for (fs::directory_iterator entry(folderOf(path), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const char* digits = name.c_str() + prefix.size();
        char* after = nullptr;
        const long pid = std::strtol(digits, &after, 10);
        struct stat status;
        if (after == digits || *after != '-' || pid <= 0 || lstat(entry->path().c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            unlink(entry->path().c_str());
    }
}

// Holds the file a rename is about to replace open until the rename is done. Replacing the
// last name of a large file frees its blocks, which takes ext4 most of a second for 2 GB; held
// open, the file is freed only when this closes it, after the new file has its name, so that the
// hidden name the new file had lasts no longer than the rename itself.
class ReplacedFile {
public:
    explicit ReplacedFile(const std::string& path) : fd_(open(path.c_str(), O_PATH | O_CLOEXEC)) {}
    ~ReplacedFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

private:
    int fd_;
};

// Gives the unnamed file open as `fd` the name `name`. Through /proc any user may; without /proc
// only a process that may read any file can. False with errno set when neither works.
bool linkUnnamedFile(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    return linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

void PendingFile::stopWaitingWhen(const volatile std::sig_atomic_t* flag) { interruptFlag = flag; }

PendingFile::PendingFile(std::string target, ExitCode failure, Staging staging)
    : target_(std::move(target)), failure_(failure)
{
    struct stat status;
    if (stat(target_.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            fail("it is a folder");
        if (!S_ISREG(status.st_mode)) {
            openInPlace(S_ISFIFO(status.st_mode));
            return;
        }
        destination_ = followLinks(target_);
        const std::string why = whyNotWritable(destination_, status);
        if (!why.empty())
            fail(why);
    } else if (errno == ENOENT) {
        destination_ = followLinks(target_);  // a dangling link: the file it names is made
    } else {
        fail(std::strerror(errno));
    }
    if (destination_.empty())
        fail(std::strerror(ELOOP));
    stage(staging);
}

PendingFile::~PendingFile()
{
    if (!hiddenPath_.empty() && !committed_)
        unlink(hiddenPath_.c_str());
    if (fd_ >= 0)
        close(fd_);
}

void PendingFile::openInPlace(bool fifo)
{
    if (fifo) {
        openFifo();
        return;
    }
    fd_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        fail(std::strerror(errno));
    inPlace_ = true;
    seekable_ = lseek(fd_, 0, SEEK_CUR) >= 0;
}

// A FIFO opened for writing without a reader would block the open itself, where no signal ends
// it (the handlers restart it); opened without blocking it says so (ENXIO), and the wait for a
// reader polls the interrupt flag instead.
void PendingFile::openFifo()
{
    for (;;) {
        fd_ = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0)
            break;
        if (errno != ENXIO && errno != EINTR)
            fail(std::strerror(errno));
        const volatile std::sig_atomic_t* interrupted = interruptFlag.load();
        if (interrupted != nullptr && *interrupted)
            throw RenderError(ExitCode::interrupted,
                              "interrupted while " + target_ + " waited for a reader; nothing was written");
        usleep(kFifoPollMicroseconds);
    }
    // The writes block as a shell's redirection blocks them, while the reader is slower.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    inPlace_ = true;
    seekable_ = false;
}

void PendingFile::stage(Staging staging)
{
    const std::string folder = folderOf(destination_).string();
    removeLeftovers(destination_);
    if (staging == Staging::unnamed) {
        fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return;
        // What file systems without unnamed files, and kernels that predate them, answer.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(std::strerror(errno));
    }
    std::string pattern = hiddenName(destination_, "XXXXXX");
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        fail(std::strerror(errno));
    hiddenPath_ = pattern;
    // mkstemp makes the file private; the finished output gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
}

bool PendingFile::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(fd_, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            if (done == 0)
                errno = EIO;
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

void PendingFile::writeAll(const std::vector<std::uint8_t>& bytes)
{
    if (!write(bytes.data(), bytes.size()))
        fail(std::strerror(errno));
}

void PendingFile::reserve(std::int64_t bytes)
{
    if (inPlace_ || bytes <= 0)
        return;
    reserved_ = fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)) == 0;
}

void PendingFile::commit()
{
    if (inPlace_) {
        committed_ = true;
        return;
    }
    // The blocks set aside beyond what was written go back (a truncation to the file's own size
    // frees them); should that fail, the file holds what it should all the same.
    struct stat written;
    if (reserved_ && fstat(fd_, &written) == 0)
        (void)ftruncate(fd_, written.st_size);
    if (!hiddenPath_.empty()) {
        const ReplacedFile replaced(destination_);
        if (std::rename(hiddenPath_.c_str(), destination_.c_str()) != 0)
            fail(std::strerror(errno));
    } else {
        linkUnnamed();
    }
    committed_ = true;
}

void PendingFile::linkUnnamed()
{
    if (linkUnnamedFile(fd_, destination_))
        return;
    if (errno != EEXIST)
        fail(std::strerror(errno));
    // A file of that name is there: the content takes a hidden name first and replaces it in
    // one rename, so that the name never stands for a missing or half-written file.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        const std::string name = hiddenName(destination_, suffix);
        if (linkUnnamedFile(fd_, name)) {
            const ReplacedFile replaced(destination_);
            if (std::rename(name.c_str(), destination_.c_str()) == 0)
                return;
            const int error = errno;
            unlink(name.c_str());
            fail(std::strerror(error));
        }
        if (errno != EEXIST)
            fail(std::strerror(errno));
    }
    fail(std::strerror(EEXIST));
}

void PendingFile::fail(const std::string& reason) const
{
    throw RenderError(failure_, "cannot write " + target_ + ": " + reason);
}

}  // namespace VelmoraRender

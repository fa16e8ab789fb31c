// PendingFile: one output of velmora-render on its way to its name. A regular file (a new one,
// or an existing one the user may write, also one reached through symbolic links, which stay as
// they are) is written unnamed: an O_TMPFILE file in the folder of its final name, which commit
// links under that name (or over the file there), so that a failed, interrupted or even killed
// render leaves nothing behind. Where the file system offers no unnamed files a hidden temporary
// file beside the target stands in, renamed over it by commit and removed when the render fails.
// Replacing an existing file takes a hidden name for the instant of a rename; hidden names say
// which process made them (".name.velmora-PID-..."), and staging a file removes those that
// processes now gone (killed on the way) left beside it.
// A device or a FIFO is written in place, as a shell's redirection writes it (`-o /dev/null`
// discards the output). A FIFO without a reader is waited for, until one comes or the render
// is interrupted. A folder, and a file that its permissions do not let the user write, are
// refused. Renderer thread only.
#pragma once

#include "RenderError.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VelmoraRender {

class PendingFile {
public:
    // How a regular file waits for commit: unnamed where the file system allows it, or as the
    // hidden file that stands in for one elsewhere.
    enum class Staging { unnamed, hidden };

    // Opens the target (a device or FIFO) or its staging file; throws RenderError with `failure`
    // when the target is a folder or write-protected, or its folder cannot take the file.
    PendingFile(std::string target, ExitCode failure, Staging staging = Staging::unnamed);

    // A FIFO output waits in its constructor until a reader opens it; while `flag` (set by a
    // signal handler) is set that wait ends with RenderError(interrupted). For every PendingFile
    // of the process; null: the wait ends only with a reader.
    static void stopWaitingWhen(const volatile std::sig_atomic_t* flag);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& target() const { return target_; }
    // Where the content goes: the staging file, or the device or FIFO itself. Open for reading
    // and writing when it is a staging file, for writing otherwise.
    int descriptor() const { return fd_; }
    // A device or FIFO, written as the render goes.
    bool inPlace() const { return inPlace_; }
    // False for a FIFO and the other outputs that are written strictly in order.
    bool seekable() const { return seekable_; }

    // Writes all of `size` bytes at the descriptor's position; false (errno set) when that fails.
    bool write(const void* data, std::size_t size);
    // The same, throwing RenderError.
    void writeAll(const std::vector<std::uint8_t>& bytes);

    // Sets aside `bytes` from the start of a regular file, where its file system can, without
    // changing its size: the writes then find their blocks allocated (ext4 wrote 46 MB in 9.2
    // ms instead of 12.3). commit gives back what was not written. Nothing for a device or
    // FIFO; a file system that cannot (or has no room) leaves the writes as they were.
    void reserve(std::int64_t bytes);

    // Puts a finished regular file under its name; nothing to do for a device or FIFO.
    void commit();

    [[noreturn]] void fail(const std::string& reason) const;

private:
    void openInPlace(bool fifo);
    void openFifo();
    void stage(Staging staging);
    void linkUnnamed();

    std::string target_;       // as the user named it, for messages
    std::string destination_;  // the regular file commit puts in place, symbolic links followed
    std::string hiddenPath_;   // the staging file when it has a name
    ExitCode failure_;
    int fd_ = -1;
    bool inPlace_ = false;
    bool seekable_ = true;
    bool committed_ = false;
    bool reserved_ = false;
};

}  // namespace VelmoraRender

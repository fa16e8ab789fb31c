// PendingFile: an output that appears under its name only when it is complete. The content is
// written to a hidden temporary file in the target's own folder (so the final rename stays on
// one file system and is atomic); commit renames it over the target, and a PendingFile destroyed
// without commit removes it, so a failed or interrupted render leaves nothing behind.
// Renderer thread only.
#pragma once

#include "RenderError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VelmoraRender {

class PendingFile {
public:
    // Creates the temporary file; throws RenderError with `failure` when the folder is not
    // writable or the target is a folder.
    PendingFile(std::string target, ExitCode failure);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

    // Replaces the temporary file's content with `bytes`.
    void writeAll(const std::vector<std::uint8_t>& bytes);

    // Moves the finished file to its name.
    void commit();

    [[noreturn]] void fail(const std::string& reason) const;

private:
    std::string target_;
    std::string temporary_;
    ExitCode failure_;
    bool committed_ = false;
};

}  // namespace VelmoraRender

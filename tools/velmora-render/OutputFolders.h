// OutputFolders: the folders a command's outputs need, made before the work starts when they are
// missing (as `mkdir -p` would), and those it made removed again when they are still empty at
// the end: after a failed render, or the folders of a batch's failed jobs. A folder that cannot
// be made is left to the output itself to report when it is opened. Owned by the command on the
// renderer's main thread; made before any worker starts and removed after all have ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace VelmoraRender {

class OutputFolders {
public:
    explicit OutputFolders(const std::vector<std::string>& outputs);
    // Removes the folders made here that are empty, deepest first, unless kept.
    ~OutputFolders();
    OutputFolders(const OutputFolders&) = delete;
    OutputFolders& operator=(const OutputFolders&) = delete;

    // The render succeeded: every folder stays.
    void keep() { made_.clear(); }

private:
    std::vector<std::filesystem::path> made_;  // outermost first
};

}  // namespace VelmoraRender

// PinnedCores: how a test runs the renderer on fewer cores. allowedCores lists the cores this
// process may run on; a PinnedCores object keeps the calling thread (and every thread and
// process it starts meanwhile) on the first few of them until it is destroyed. On the test's
// thread.
#pragma once

#include <sched.h>

#include <cstddef>
#include <vector>

// The cores this process may run on, lowest first.
std::vector<int> allowedCores();

class PinnedCores {
public:
    // The first `cores` of allowedCores(), or all of them where there are fewer.
    explicit PinnedCores(std::size_t cores);
    ~PinnedCores();  // back to the cores allowed before
    PinnedCores(const PinnedCores&) = delete;
    PinnedCores& operator=(const PinnedCores&) = delete;

    bool pinned() const { return pinned_; }
    std::size_t cores() const { return cores_; }

private:
    cpu_set_t before_{};
    bool pinned_ = false;
    std::size_t cores_ = 0;
};

// ProgressBar: a one-line bar on the terminal while a render runs, redrawn at most ten times a
// second and wiped at the end so the summary stands alone. The command creates it only when
// stderr is a terminal and --quiet is off. Renderer thread only.
#pragma once

#include <chrono>
#include <ostream>

namespace VelmoraRender {

class ProgressBar {
public:
    ProgressBar(std::ostream& out, double totalSeconds);
    ~ProgressBar();

    void update(double renderedSeconds);
    void finish();

private:
    std::ostream& out_;
    double totalSeconds_;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool drawn_ = false;
};

}  // namespace VelmoraRender

// ProgressBar: a one-line bar on the terminal while a render runs, redrawn at most ten times a
// second and wiped at the end so the summary stands alone. The command creates it only when
// stderr is a terminal and --quiet is off. Renderer thread only.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace VelmoraRender {

class ProgressBar {
public:
    ProgressBar(std::ostream& out, double totalSeconds);
    ~ProgressBar();

    void update(double renderedSeconds);
    // The bar at `fraction` (0..1) with `detail` after the percentage, at most ten times a second.
    void show(double fraction, const std::string& detail);
    void finish();

private:
    std::ostream& out_;
    double totalSeconds_;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool drawn_ = false;
};

}  // namespace VelmoraRender

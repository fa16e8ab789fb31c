#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace VelmoraRender {

namespace {
constexpr int kBarWidth = 40;
}

ProgressBar::ProgressBar(std::ostream& out, double totalSeconds) : out_(out), totalSeconds_(totalSeconds) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(double renderedSeconds)
{
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100))
        return;
    lastDrawn_ = now;
    drawn_ = true;
    const double fraction = totalSeconds_ > 0.0 ? std::clamp(renderedSeconds / totalSeconds_, 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(fraction * kBarWidth);
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "] %3d%%  %.1f / %.1f s", static_cast<int>(fraction * 100.0),
                  renderedSeconds, totalSeconds_);
    out_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << numbers << std::flush;
}

void ProgressBar::finish()
{
    if (!drawn_)
        return;
    out_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

}  // namespace VelmoraRender

/*
 * Keeps one terminal line up to date in place. update() turns rendered seconds into a fraction and
 * a caption for show(), which returns to the start of the line and overwrites it, and finish()
 * erases it. drawn_ links them: it is true while a bar stands, so a repeated finish() writes
 * nothing.
 */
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
    char seconds[48];
    std::snprintf(seconds, sizeof seconds, "%.1f / %.1f s", renderedSeconds, totalSeconds_);
    show(totalSeconds_ > 0.0 ? renderedSeconds / totalSeconds_ : 1.0, seconds);
}

void ProgressBar::show(double fraction, const std::string& detail)
{
    const auto now = std::chrono::steady_clock::now();
    // finish() clears drawn_, so the first bar after a wipe appears without waiting.
    if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100))
        return;
    lastDrawn_ = now;
    drawn_ = true;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char percent[16];
    std::snprintf(percent, sizeof percent, "] %3d%%  ", static_cast<int>(fraction * 100.0));
    out_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << percent << detail
         << std::flush;
}

void ProgressBar::finish()
{
    if (!drawn_)
        return;
    out_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

}  // namespace VelmoraRender

// ErrorPicture: the headphone error per band and direction as a PNG, one panel per measured
// decoder and order: a row per direction, a column per octave band, each cell coloured by the
// band error of the ear that errs more (red louder than the set's own, blue quieter, white
// right; full colour at 10 dB) with its value written in, and under each panel its figures.
// Drawn with cairo; on the caller's thread.
#pragma once

#include "HeadphoneAccuracy.h"

#include <string>
#include <vector>

namespace VelmoraRender {

struct ErrorPanel {
    std::string title;  // e.g. "ring, order 3"
    AccuracyReport report;
};

// Panels side by side in rows of `columns`; throws std::runtime_error when the file cannot be
// written.
void drawErrorPicture(const std::string& file, const std::string& heading, const std::vector<ErrorPanel>& panels,
                      int columns);

}  // namespace VelmoraRender

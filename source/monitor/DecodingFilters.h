// DecodingFilters: the monitor's one way to the headphone decoder's filters. From an HRTF set
// (a SOFA file) and a sample rate it makes, for every order, one FIR filter per ACN channel and
// ear (empty for the channels the decoder does not take), with and without the diffuse-field
// equaliser, and the delay, in samples, that the filters add to the rendering they stand for.
// The filters are the renderer's default headphone decoder's, fitted to the set by magnitude
// least squares (velmora_headphone_filters): the same filters velmora-render --binaural uses.
// Plain values; any thread but the audio thread (it reads files and allocates).
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace VelmoraMonitor {

constexpr int kMaxOrder = 3;
constexpr int kMaxAcnChannels = (kMaxOrder + 1) * (kMaxOrder + 1);

struct DecodingFilters {
    int order = 0;
    double sampleRate = 0.0;
    int delay = 0;  // samples the filters lag the rendering they stand for
    // filters[acn][ear], ear 0 left, 1 right; empty for channels the decoder does not take.
    std::array<std::array<std::vector<float>, 2>, kMaxAcnChannels> filters;
};

// Why a set cannot be used, in one line that names the file.
class UnusableSet : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decoder for every order 1 .. kMaxOrder, with and without the equaliser, from one reading of
// the set: [order - 1][equalised]. The filters of both variants of an order have the same delay.
struct SetFilters {
    std::string path;
    double sampleRate = 0.0;
    std::array<std::array<DecodingFilters, 2>, kMaxOrder> byOrder;
};

// Throws UnusableSet when the set is missing, not SOFA, or cannot give the filters.
SetFilters computeDecodingFilters(const std::string& sofaPath, double sampleRate);

}  // namespace VelmoraMonitor

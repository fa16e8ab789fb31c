/*
 * Measures how much sound comes from each direction over time, in memory that does not grow with
 * the length of the audio. Blocks are folded, in time order, into one covariance matrix of
 * circular components per time column, and the energies for every azimuth are worked out from
 * those matrices afterwards.
 */
#include "DirectionMap.h"

#include "CircularHarmonics.h"
#include "MathConstants.h"

#include <algorithm>
#include <cmath>

namespace VelmoraRender {

namespace {
using Velmora::kPi;
}

// An empty render still gets one column and a length of 1, which avoids dividing by zero, and 100
// frames never get more than 100 columns. covariance_ is sized from the members before it, so
// their declaration order matters. maxColumns must be at least 1.
DirectionMap::DirectionMap(int order, std::int64_t totalFrames, int maxColumns)
    : components_(circularComponentCount(order)),
      totalFrames_(std::max<std::int64_t>(totalFrames, 1)),
      columns_(static_cast<int>(std::clamp<std::int64_t>(totalFrames, 1, maxColumns))),
      covariance_(static_cast<std::size_t>(columns_) * components_ * components_, 0.0)
{
    // Channels that vanish on the horizontal plane are dropped. At order 3, 10 of 16 channels
    // remain and share 7 components; channels 0 and 6, for instance, both feed the constant.
    for (int acn = 0; acn < channelCountForOrder(order); ++acn) {
        const CircularTerm term = circularTerm(acn);
        if (term.factor == 0.0)
            continue;
        channelOfTerm_.push_back(acn);
        componentOfTerm_.push_back(circularComponentIndex(term.m));
        factorOfTerm_.push_back(term.factor);
    }
}

void DirectionMap::add(const float* const* acn, int frames)
{
    const int k = components_;
    const std::size_t terms = channelOfTerm_.size();
    double component[2 * kMaxOrder + 1];
    // position_ carries on across calls. With 1000 frames and 4 columns, frame 249 falls in column
    // 0 and frame 250 in column 1.
    for (int i = 0; i < frames; ++i, ++position_) {
        // Frames beyond the announced length (a file longer than its header said) join the last column.
        const auto column = static_cast<std::size_t>(std::min<std::int64_t>(position_ * columns_ / totalFrames_, columns_ - 1));
        std::fill(component, component + k, 0.0);
        for (std::size_t t = 0; t < terms; ++t)
            component[componentOfTerm_[t]] += factorOfTerm_[t] * acn[channelOfTerm_[t]][i];
        double* cov = &covariance_[column * k * k];
        // The matrix is symmetric, so only b >= a is stored; energies() counts the other half by
        // doubling.
        for (int a = 0; a < k; ++a)
            for (int b = a; b < k; ++b)
                cov[a * k + b] += component[a] * component[b];
    }
}

std::vector<double> DirectionMap::energies() const
{
    const int k = components_;
    // The trigonometric terms depend on the row alone, so they are computed once for all columns.
    std::vector<double> basis(static_cast<std::size_t>(kMapAzimuths) * k);
    for (int row = 0; row < kMapAzimuths; ++row)
        for (int c = 0; c < k; ++c)
            basis[row * k + c] = circularComponent(c, azimuthOfRow(row) * (kPi / 180.0));

    std::vector<double> result(static_cast<std::size_t>(columns_) * kMapAzimuths, 0.0);
    for (int column = 0; column < columns_; ++column) {
        const double* cov = &covariance_[static_cast<std::size_t>(column) * k * k];
        for (int row = 0; row < kMapAzimuths; ++row) {
            const double* t = &basis[row * k];
            // Expands the summed square of the signal decoded towards this azimuth. One order 1
            // frame with components 1, 1, 0 gives 1 + 1 + 2 = 4 at the front and 1 + 1 - 2 = 0
            // behind.
            double energy = 0.0;
            for (int a = 0; a < k; ++a) {
                energy += t[a] * t[a] * cov[a * k + a];
                for (int b = a + 1; b < k; ++b)
                    energy += 2.0 * t[a] * t[b] * cov[a * k + b];
            }
            // Rounding can leave a cancelled sum slightly below zero, which a sum of squares
            // cannot be. Each column's azimuths lie side by side.
            result[static_cast<std::size_t>(column) * kMapAzimuths + row] = std::max(energy, 0.0);
        }
    }
    return result;
}

}  // namespace VelmoraRender

// DirectionMap: where the sound of a render comes from over time. The ACN/SN3D mix is decoded
// towards 360 azimuths (1 degree apart, -180 to 179) with a plain sampling decoder of the same
// circular harmonics, and the decoded energy is summed per time column. The decoder output
// depends only on the 2n + 1 trigonometric components of the mix, so each column keeps their
// small covariance matrix instead of 360 signals: memory is fixed by the column count, not by
// the length of the render. Fed by the renderer block by block on its thread.
#pragma once

#include <cstdint>
#include <vector>

namespace VelmoraRender {

constexpr int kMapAzimuths = 360;

class DirectionMap {
public:
    // `totalFrames` of the render are spread over at most `maxColumns` columns.
    DirectionMap(int order, std::int64_t totalFrames, int maxColumns);

    // The next `frames` frames of the ACN/SN3D channels of `order`.
    void add(const float* const* acn, int frames);

    int columns() const { return columns_; }
    // The azimuth of row `index`, in degrees: index - 180.
    static int azimuthOfRow(int index) { return index - 180; }

    // Decoded energy of every column and azimuth, column-major: energies()[column * 360 + row].
    std::vector<double> energies() const;

private:
    int components_;
    std::int64_t totalFrames_;
    int columns_;
    std::int64_t position_ = 0;
    std::vector<double> covariance_;  // columns x components x components, upper triangle used
    std::vector<int> channelOfTerm_;    // ACN channels that do not vanish on the horizon
    std::vector<int> componentOfTerm_;  // and the component each of them feeds
    std::vector<double> factorOfTerm_;
};

}  // namespace VelmoraRender

// RingDecoder: decodes horizontal Ambisonics (ACN, SN3D, orders 1 to 3) to a regular ring of
// virtual loudspeakers at ear height, the first straight ahead, the others following
// counter-clockwise (to the left) at equal angles. A ring of L >= 2N + 2 loudspeakers for order N
// reproduces the panning function of order N (2N + 1 terms) exactly at every loudspeaker, so any
// such L gives the same feeds' shape; a denser ring samples it, and the HRTFs, more finely. Only
// the sectoral channels (degree m = +-n) are decoded: on the horizontal plane the others repeat
// what lower orders carry, or vanish.
//   feed_l = 1 / L x (g_0 W + sum_n 2 g_n (C_n cos(n phi_l) + S_n sin(n phi_l)) / a_n)
// where C_n and S_n are the cos and sin channels of order n, a_n their SN3D value at elevation 0,
// and g_n = cos(n pi / (2N + 2)) the max-rE weights, which make the energy vector as long as the
// order allows (|rE| = g_1) and so narrow the image where it is most audible. The feeds of a
// source of level 1 sum to 1 wherever it is: the ring samples the continuous panning function,
// so that summing the loudspeakers' HRTFs approximates integrating them over the circle, and a
// denser ring changes the rendering less and less. (Their energy, (g_0^2 + 2 sum g_n^2) / L,
// falls as the ring grows; what that does to the timbre is the DiffuseFieldEqualiser's part.)
// Plain value; any thread.
#pragma once

#include "CircularHarmonics.h"

#include <vector>

namespace VelmoraRender {

class RingDecoder {
public:
    // order 1 .. kMaxOrder; loudspeakers >= smallestRing(order).
    RingDecoder(int order, int loudspeakers);
    static int smallestRing(int order) { return 2 * order + 2; }

    int order() const { return order_; }
    int loudspeakers() const { return loudspeakers_; }
    // Azimuth of loudspeaker `l`, radians (0 front, pi/2 left).
    double azimuth(int l) const;
    // The weight of ACN channel `acn` (0 .. channelCountForOrder(order) - 1) in loudspeaker l's feed.
    double gain(int l, int acn) const { return gains_[static_cast<std::size_t>(l * channels_ + acn)]; }
    // False for the channels no feed takes.
    bool decodes(int acn) const;

    // The max-rE weight of order n.
    static double maxReWeight(int order, int n);

private:
    int order_;
    int loudspeakers_;
    int channels_;
    std::vector<double> gains_;  // loudspeakers x channels
};

}  // namespace VelmoraRender

// CircularHarmonics: what each ACN/SN3D channel carries for a source on the horizontal plane.
// At elevation 0 every spherical harmonic reduces to factor x cos(m az) (m >= 0) or
// factor x sin(|m| az) (m < 0); the channels that vanish there have factor 0. The renderer's
// direction map decodes with these terms, and they define the per-order layout of the outputs.
// Pure functions; any thread.
#pragma once

namespace VelmoraRender {

constexpr int kMaxOrder = 3;
constexpr int kMaxChannels = (kMaxOrder + 1) * (kMaxOrder + 1);

constexpr int channelCountForOrder(int order) { return (order + 1) * (order + 1); }

// The Ambisonic order n of ACN channel n^2 .. n^2 + 2n.
int orderOfChannel(int acn);

struct CircularTerm {
    double factor;  // SN3D, elevation 0, no Condon-Shortley phase
    int m;          // degree: cos(m az) for m >= 0, sin(-m az) for m < 0
};

// acn in 0 .. kMaxChannels - 1.
CircularTerm circularTerm(int acn);

// The value of channel `acn` for a source at `azimuth` radians (0 front, +pi/2 left).
double circularHarmonic(int acn, double azimuth);

// The distinct trigonometric terms of an order: 1, cos az, sin az, cos 2az, sin 2az, ...
// Index 0 is the constant; degree m > 0 has cos at 2m - 1 and sin at 2m.
constexpr int circularComponentCount(int order) { return 2 * order + 1; }
int circularComponentIndex(int m);
double circularComponent(int index, double azimuth);

}  // namespace VelmoraRender

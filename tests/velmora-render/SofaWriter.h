// SofaWriter: small SOFA sets (SimpleFreeFieldHRIR) written by the tests themselves: a
// description in memory becomes netCDF text (CDL) and ncgen turns it into the netCDF-4 file that
// libmysofa reads, as the fixtures of fixtures/*.cdl are at build time. Beside the plain writer,
// a model of a spherical head: a second set, unlike the dummy head's measurements, on which the
// headphone decoders are measured too. Test thread only.
#pragma once

#include <string>
#include <vector>

struct SofaDescription {
    double sampleRate = 48000.0;
    int receivers = 2;
    int samples = 0;  // per response
    // Per measurement: azimuth and elevation in degrees, radius in metres.
    std::vector<double> azimuths, elevations, radii;
    // Data.IR: measurements x receivers x samples; as many as the dimensions say unless a test
    // wants a set that breaks that promise.
    std::vector<double> data;
    std::vector<double> delays = {0.0, 0.0};  // Data.Delay: one per receiver
    bool nanData = false;                     // write the first sample as NaN
};

// Writes `description` to `path` (through `path`.cdl); false, with ncgen's complaint on stderr,
// when ncgen refuses it.
bool writeSofa(const std::string& path, const SofaDescription& description);

// A rigid spherical head of radius 8.75 cm with its ears 100 degrees to each side (a little
// behind the middle, as a head's are): each ear hears a source delayed by the path around the
// sphere (Woodworth) and shadowed by the head (a one-pole, one-zero filter whose high-frequency
// gain falls as the ear turns away, after Brown and Duda), then a reflection off a pinna-like
// ridge whose delay and strength depend on whether the source is in front or behind. Measured
// every `stepDegrees` on the horizontal plane, 256 samples at `sampleRate`.
SofaDescription sphericalHeadSet(double stepDegrees = 5.0, double sampleRate = 48000.0);

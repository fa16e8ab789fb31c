/*
 * Builds SOFA sets for the tests in two independent steps: computing a description and writing one
 * to disk. The spherical head model runs each ear's response through a delay, a head-shadow filter
 * and one echo, and appends it measurement by measurement, left ear first. The writer prints a
 * description as CDL text beside the target file and has ncgen turn that into netCDF-4. The order
 * of values in the description is the order of Data.IR(M, R, N), so both steps depend on it.
 */
#include "SofaWriter.h"

#include "MathConstants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using Velmora::kPi;

// Comma-separated values as CDL wants them, without a trailing comma; ten significant digits
// instead of the stream's default six keep the responses accurate.
std::string list(const std::vector<double>& values)
{
    std::ostringstream s;
    s.precision(10);
    for (std::size_t i = 0; i < values.size(); ++i)
        s << (i == 0 ? "" : ", ") << values[i];
    return s.str();
}

// One ear of the spherical head for a source at `azimuth` (radians), the ear at `earAzimuth`.
std::vector<double> sphericalEar(double azimuth, double earAzimuth, double rate, int samples)
{
    constexpr double radius = 0.0875, sound = 343.0;
    // The cosine folds any difference of angles into 0..pi: a source at 300 degrees and an ear at
    // 100 differ by 200, which becomes 160.
    const double theta = std::acos(std::cos(azimuth - earAzimuth));  // from the ear's axis, 0 .. pi
    // Up to 90 degrees the wave arrives directly; beyond that it follows the sphere's arc. Both
    // branches give one radius at 90 degrees, so the delay has no jump.
    const double path = theta < kPi / 2 ? radius * (1.0 - std::cos(theta)) : radius * (1.0 + theta - kPi / 2);
    // The 24 samples of lead keep the impulse's 16-sample left half inside the response. At 48 kHz
    // the path adds from 0 to about 31.5 samples, so the far ear's impulse ends near sample 72.
    const double delay = 24.0 + path / sound * rate;
    // A band-limited impulse at the delay (Hann-windowed sinc, 16 samples each side).
    std::vector<double> x(static_cast<std::size_t>(samples), 0.0);
    for (int n = 0; n < samples; ++n) {
        const double t = n - delay;
        if (std::fabs(t) >= 16.0)
            continue;
        // At t = 0 the quotient would be 0/0, so the limit 1 is given directly.
        const double sinc = t == 0.0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
        x[static_cast<std::size_t>(n)] = sinc * (0.5 + 0.5 * std::cos(kPi * t / 16.0));
    }
    // Head shadow: (1 + j alpha w / 2w0) / (1 + j w / 2w0), bilinear.
    const double w0 = sound / radius;
    // Gain at high frequencies: 2 with the source on the ear's axis, falling to its minimum of 0.1
    // at 150 degrees and rising slightly towards 180.
    const double alpha = 1.05 + 0.95 * std::cos(theta / (150.0 * kPi / 180.0) * kPi);
    const double k = 2.0 * rate / (2.0 * w0);
    // b0 + b1 and a0 + a1 are both 2, so the gain at 0 Hz is 1 whatever alpha is; only the higher
    // frequencies are shadowed.
    const double b0 = alpha * k + 1.0, b1 = 1.0 - alpha * k, a0 = k + 1.0, a1 = 1.0 - k;
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n)
        y[n] = (b0 * x[n] + (n > 0 ? b1 * x[n - 1] - a1 * y[n - 1] : 0.0)) / a0;
    // The ridge: a later, weaker copy from behind, an earlier, stronger one from the front.
    const double front = 0.5 + 0.5 * std::cos(azimuth);
    // Driven by the source's azimuth alone, so both ears get the same echo. At 48 kHz a source at
    // 0 degrees gives 12 samples at gain 0.55, one at 180 degrees 4 samples at gain 0.2.
    const int echo = static_cast<int>(std::lround((0.00008 + 0.00018 * front) * rate));
    const double gain = 0.2 + 0.35 * front;
    std::vector<double> out(y.size(), 0.0);
    for (std::size_t n = 0; n < y.size(); ++n)
        out[n] = 0.5 * (y[n] + (n >= static_cast<std::size_t>(echo) ? gain * y[n - echo] : 0.0));
    return out;
}

}  // namespace

bool writeSofa(const std::string& path, const SofaDescription& d)
{
    // The azimuths set the number of measurements; elevations and radii must be at least as long.
    const std::size_t m = d.azimuths.size();
    std::vector<double> positions;
    for (std::size_t i = 0; i < m; ++i) {
        positions.push_back(d.azimuths[i]);
        positions.push_back(d.elevations[i]);
        positions.push_back(d.radii[i]);
    }
    std::vector<double> receivers;
    for (int r = 0; r < d.receivers; ++r) {
        receivers.push_back(0.0);
        // Receiver 0 sits on the +y side, the listener's left when looking along +x, matching the
        // ear at +100 degrees that the head model writes first.
        receivers.push_back(r == 0 ? 0.09 : -0.09);
        receivers.push_back(0.0);
    }
    std::string data = list(d.data);
    // Swaps the text before the first comma for NaN, so the data needs at least two values.
    if (d.nanData)
        data = "NaN" + data.substr(data.find(','));
    std::ofstream cdl(path + ".cdl");
    // The dimensions come from the description's own counts, not from the length of the data,
    // which lets a test declare sizes that its data does not fill.
    cdl << "netcdf set {\ndimensions:\n\tI = 1 ;\n\tC = 3 ;\n\tR = " << d.receivers << " ;\n\tE = 1 ;\n\tN = "
        << d.samples << " ;\n\tM = " << m
        << " ;\nvariables:\n"
           "\tdouble ListenerPosition(I, C) ;\n\t\tListenerPosition:Type = \"cartesian\" ;\n"
           "\t\tListenerPosition:Units = \"metre\" ;\n"
           "\tdouble ReceiverPosition(R, C, I) ;\n\t\tReceiverPosition:Type = \"cartesian\" ;\n"
           "\t\tReceiverPosition:Units = \"metre\" ;\n"
           "\tdouble SourcePosition(M, C) ;\n\t\tSourcePosition:Type = \"spherical\" ;\n"
           "\t\tSourcePosition:Units = \"degree, degree, metre\" ;\n"
           "\tdouble EmitterPosition(E, C, I) ;\n\t\tEmitterPosition:Type = \"cartesian\" ;\n"
           "\t\tEmitterPosition:Units = \"metre\" ;\n"
           "\tdouble ListenerUp(I, C) ;\n\tdouble ListenerView(I, C) ;\n"
           "\t\tListenerView:Type = \"cartesian\" ;\n\t\tListenerView:Units = \"metre\" ;\n"
           "\tdouble Data.IR(M, R, N) ;\n\tdouble Data.SamplingRate(I) ;\n"
           "\t\tData.SamplingRate:Units = \"hertz\" ;\n\tdouble Data.Delay(I, R) ;\n\n"
           "\t\t:Conventions = \"SOFA\" ;\n\t\t:Version = \"1.0\" ;\n"
           "\t\t:SOFAConventions = \"SimpleFreeFieldHRIR\" ;\n\t\t:SOFAConventionsVersion = \"1.0\" ;\n"
           "\t\t:APIName = \"ncgen\" ;\n\t\t:APIVersion = \"1.0\" ;\n\t\t:AuthorContact = \"Velmora tests\" ;\n"
           "\t\t:Organization = \"Velmora\" ;\n\t\t:License = \"as the project\" ;\n\t\t:DataType = \"FIR\" ;\n"
           "\t\t:RoomType = \"free field\" ;\n\t\t:Title = \"test set\" ;\n"
           "\t\t:DateCreated = \"2026-01-01 00:00:00\" ;\n\t\t:DateModified = \"2026-01-01 00:00:00\" ;\n"
           "data:\n ListenerPosition = 0, 0, 0 ;\n ReceiverPosition = "
        << list(receivers) << " ;\n SourcePosition = " << list(positions)
        << " ;\n EmitterPosition = 0, 0, 0 ;\n ListenerUp = 0, 0, 1 ;\n ListenerView = 1, 0, 0 ;\n Data.IR = " << data
        << " ;\n Data.SamplingRate = " << d.sampleRate << " ;\n Data.Delay = " << list(d.delays) << " ;\n}\n";
    // Flushes the text to disk before ncgen, a separate process, opens it.
    cdl.close();
    // The single quotes keep a path with spaces in one piece for the shell.
    const std::string command = std::string(VELMORA_NCGEN) + " -k nc4 -o '" + path + "' '" + path + ".cdl'";
    return std::system(command.c_str()) == 0;
}

SofaDescription sphericalHeadSet(double stepDegrees, double sampleRate)
{
    SofaDescription d;
    d.sampleRate = sampleRate;
    d.samples = 256;
    // The step must be positive. The small margin stops accumulated rounding from adding a
    // measurement just short of 360 degrees that repeats 0; the default step of 5 gives 72.
    for (double az = 0.0; az < 360.0 - 1e-9; az += stepDegrees) {
        d.azimuths.push_back(az);
        d.elevations.push_back(0.0);
        d.radii.push_back(1.5);
        const double a = az * kPi / 180.0;
        for (double ear : {100.0, -100.0}) {
            const std::vector<double> response = sphericalEar(a, ear * kPi / 180.0, sampleRate, d.samples);
            d.data.insert(d.data.end(), response.begin(), response.end());
        }
    }
    return d;
}

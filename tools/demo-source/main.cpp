// velmora-demo-source: writes the demo's source signal, a few seconds of plucked notes with a
// click at each onset, so that a direction map of the encoded file shows clear events moving.
// Usage: velmora-demo-source OUT.wav [SECONDS]
#include "MathConstants.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: velmora-demo-source OUT.wav [SECONDS]\n");
        return 2;
    }
    const double seconds = argc == 3 ? std::atof(argv[2]) : 8.0;
    if (!(seconds > 0.0 && seconds <= 600.0)) {
        std::fprintf(stderr, "velmora-demo-source: SECONDS must be between 0 and 600\n");
        return 2;
    }
    constexpr int kRate = 48000;
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> samples(frames, 0.0f);

    // A note every quarter second, walking a pentatonic pattern; each starts with a short noise
    // click and decays over about a tenth of a second.
    const double notes[] = {220.0, 261.63, 293.66, 329.63, 392.0, 440.0, 392.0, 329.63};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> click(-1.0f, 1.0f);
    const size_t step = kRate / 4;
    for (size_t onset = 0, n = 0; onset < frames; onset += step, ++n) {
        const double frequency = notes[n % 8];
        for (size_t i = 0; i < step && onset + i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double s = 0.5 * std::exp(-t / 0.1) * std::sin(2.0 * Velmora::kPi * frequency * t);
            if (i < 240)
                s += 0.3 * (1.0 - i / 240.0) * click(random);
            samples[onset + i] = static_cast<float>(s);
        }
    }

    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "velmora-demo-source: cannot write %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    if (written != static_cast<sf_count_t>(frames)) {
        std::fprintf(stderr, "velmora-demo-source: writing %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}

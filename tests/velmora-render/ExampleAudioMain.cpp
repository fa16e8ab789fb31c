// velmora-example-audio: writes a short audio file for the README's examples to render: a sine
// per channel (440 Hz times the channel's number) at -12 dBFS, in the format the name's
// extension says (.wav, .flac, .aiff, as libsndfile writes them).
// Usage: velmora-example-audio NAME CHANNELS SECONDS [RATE]
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: velmora-example-audio NAME CHANNELS SECONDS [RATE]\n");
        return 2;
    }
    const std::string name = argv[1];
    const int channels = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    const int rate = argc == 5 ? std::atoi(argv[4]) : 48000;
    const std::string extension = name.substr(name.find_last_of('.') + 1);
    int format = 0;
    if (extension == "wav")
        format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    else if (extension == "flac")
        format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    else if (extension == "aiff")
        format = SF_FORMAT_AIFF | SF_FORMAT_PCM_24;
    if (format == 0 || channels < 1 || channels > 8 || !(seconds > 0.0 && seconds <= 60.0) || rate < 8000) {
        std::fprintf(stderr, "velmora-example-audio: give NAME.wav|.flac|.aiff, 1-8 channels, 0-60 s\n");
        return 2;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "velmora-example-audio: %s: %s\n", name.c_str(), sf_strerror(nullptr));
        return 1;
    }
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    const double pi = std::acos(-1.0);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(0.25 * std::sin(2.0 * pi * 440.0 * (c + 1) * static_cast<double>(i) / rate));
    const bool written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames)) ==
                         static_cast<sf_count_t>(frames);
    sf_close(file);
    return written ? 0 : 1;
}

#include "AmbisonicFileWriter.h"

#include "RenderError.h"

#include <cstdio>
#include <cstring>

namespace VelmoraRender {

namespace {

// libsndfile gives a 4-channel extensible WAV the quad mask (front and back pairs), which would
// tell a player to treat a first-order file as loudspeaker feeds, and offers no call for "no
// mapping". The fmt chunk it writes has a fixed layout, so the mask is cleared in place after
// checking that the header is the one expected; any other header is left alone.
void clearChannelMask(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr)
        return;
    unsigned char header[44];
    const bool extensible = std::fread(header, 1, sizeof header, file) == sizeof header &&
                            std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVEfmt ", 8) == 0 &&
                            header[20] == 0xFE && header[21] == 0xFF;
    if (extensible) {
        static const unsigned char kNoMask[4] = {0, 0, 0, 0};
        std::fseek(file, 40, SEEK_SET);
        std::fwrite(kNoMask, 1, sizeof kNoMask, file);
    }
    std::fclose(file);
}

}  // namespace

AmbisonicFileWriter::AmbisonicFileWriter(const std::string& path, const std::string& shownName,
                                         const OutputLayout& layout, int sampleRate, int subtype)
    : path_(path), shownName_(shownName)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = layout.channels;
    info.format = SF_FORMAT_WAVEX | subtype;
    if (!sf_format_check(&info))
        fail("libsndfile cannot write this sample format");
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr)
        fail(sf_strerror(nullptr));
    if (layout.normalisation == Normalisation::fuma)
        sf_command(file_, SFC_WAVEX_SET_AMBISONIC, nullptr, SF_AMBISONIC_B_FORMAT);
    // The renderer measures its own peaks; the optional PEAK chunk would cost a pass per write.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    if (subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE)
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AmbisonicFileWriter::~AmbisonicFileWriter()
{
    if (file_ != nullptr)
        sf_close(file_);
}

void AmbisonicFileWriter::write(const float* interleaved, int frames)
{
    if (sf_writef_float(file_, interleaved, frames) != frames)
        fail(sf_strerror(file_));
}

void AmbisonicFileWriter::finish()
{
    SNDFILE* file = file_;
    file_ = nullptr;
    if (sf_close(file) != 0)
        fail("the file could not be completed");
    clearChannelMask(path_);
}

void AmbisonicFileWriter::fail(const std::string& reason) const
{
    throw RenderError(ExitCode::outputUnwritable, "cannot write " + shownName_ + ": " + reason);
}

}  // namespace VelmoraRender

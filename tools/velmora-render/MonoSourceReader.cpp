#include "MonoSourceReader.h"

#include "RenderError.h"

namespace VelmoraRender {

MonoSourceReader::MonoSourceReader(const std::string& path, const ChannelPick& pick, int maxFrames)
    : path_(path), pick_(pick)
{
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (file_ == nullptr)
        throw RenderError(ExitCode::inputUnreadable, "cannot read " + path + ": " + sf_strerror(nullptr));
    if (info_.frames <= 0) {
        sf_close(file_);
        throw RenderError(ExitCode::inputEmpty, path + " holds no audio (0 frames)");
    }
    if (pick_.kind == ChannelPick::Kind::channel && (pick_.channel < 1 || pick_.channel > info_.channels)) {
        sf_close(file_);
        throw RenderError(ExitCode::channelOutOfRange,
                          "channel " + std::to_string(pick_.channel) + " is out of range: " + path + " has " +
                              std::to_string(info_.channels) + (info_.channels == 1 ? " channel" : " channels"));
    }
    if (info_.channels > 1)
        interleaved_.resize(static_cast<std::size_t>(maxFrames) * static_cast<std::size_t>(info_.channels));
}

MonoSourceReader::~MonoSourceReader() { sf_close(file_); }

int MonoSourceReader::read(float* out, int frames)
{
    const int channels = info_.channels;
    const sf_count_t got = sf_readf_float(file_, channels == 1 ? out : interleaved_.data(), frames);
    if (got < frames && sf_error(file_) != SF_ERR_NO_ERROR)
        throw RenderError(ExitCode::inputUnreadable, "cannot read " + path_ + ": " + sf_strerror(file_));
    const int n = static_cast<int>(got);
    if (channels == 1)
        return n;

    const float* frame = interleaved_.data();
    if (pick_.kind == ChannelPick::Kind::mix) {
        const float scale = 1.0f / static_cast<float>(channels);
        for (int i = 0; i < n; ++i, frame += channels) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += frame[c];
            out[i] = sum * scale;
        }
    } else {
        const int c = pick_.kind == ChannelPick::Kind::channel ? pick_.channel - 1 : 0;
        for (int i = 0; i < n; ++i, frame += channels)
            out[i] = frame[c];
    }
    return n;
}

}  // namespace VelmoraRender

/*
 * Encodes a mono signal into ambisonic channels by multiplying each sample with one smoothed gain
 * per channel. Setting a position or a state only stores values; the next block that is not
 * bypassed turns the position into target gains. The NFC and GUI scale values are merely carried
 * from one state blob to the next and do not affect the sound.
 */
#include "ReferenceEncoder.h"

#include "AmbisonicCoefficients.h"
#include "CircularHarmonics.h"

#include <cstring>

namespace {

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t bits, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

std::uint64_t getLittleEndian(const std::uint8_t* in, int bytes)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i)
        bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return bits;
}

double doubleAt(const std::uint8_t* in)
{
    const std::uint64_t bits = getLittleEndian(in, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void putDouble(std::vector<std::uint8_t>& out, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLittleEndian(out, bits, 8);
}

}  // namespace

ReferenceEncoder::ReferenceEncoder(const VelmoraRender::EncoderSetup& setup)
    : channels_(VelmoraRender::channelCountForOrder(setup.order))
{
}

bool ReferenceEncoder::setState(const std::vector<std::uint8_t>& blob)
{
    // The size is checked before any member changes, so a refused blob leaves the encoder as it
    // was. The first 8 bytes are not read.
    if (blob.size() != kStateSize)
        return false;
    x_ = static_cast<float>(doubleAt(&blob[8]));
    y_ = static_cast<float>(doubleAt(&blob[16]));
    nfc_ = static_cast<float>(doubleAt(&blob[24]));
    scaleGui_ = static_cast<float>(doubleAt(&blob[32]));
    bypass_ = getLittleEndian(&blob[40], 2) != 0;
    return true;
}

std::vector<std::uint8_t> ReferenceEncoder::state()
{
    std::vector<std::uint8_t> blob;
    // 8 zero bytes, four 8-byte doubles and a 2-byte flag make up the 42 bytes that setState
    // accepts.
    putLittleEndian(blob, 0, 8);
    putDouble(blob, x_);
    putDouble(blob, y_);
    putDouble(blob, nfc_);
    putDouble(blob, scaleGui_);
    putLittleEndian(blob, bypass_ ? 1 : 0, 2);
    return blob;
}

void ReferenceEncoder::setPosition(double x, double y)
{
    x_ = static_cast<float>(x);
    y_ = static_cast<float>(y);
}

void ReferenceEncoder::process(const float* input, float* const* outputs, int frames)
{
    // Bypass copies the input to channel 0 and silences the rest. The smoothers do not advance
    // meanwhile, so their glide later resumes from where it stopped.
    if (bypass_) {
        for (int i = 0; i < frames; ++i)
            outputs[0][i] = input[i];
        for (int c = 1; c < channels_; ++c)
            std::memset(outputs[c], 0, sizeof(float) * static_cast<std::size_t>(frames));
        return;
    }
    AmbisonicCoefficients::compute(x_, y_, coefficients_);
    for (int i = 0; i < frames; ++i) {
        const double s = input[i];
        // Each smoother must step exactly once per frame, or its glide would change speed.
        for (int c = 0; c < channels_; ++c)
            outputs[c][i] = static_cast<float>(smoothers_[c].smooth(coefficients_[c]) * s);
    }
}

VelmoraRender::EncoderFactory referenceEncoderFactory()
{
    return [](const VelmoraRender::EncoderSetup& setup) { return std::make_unique<ReferenceEncoder>(setup); };
}

// ReferenceEncoder: a stand-in for the hosted Velmora plug-in, so that the renderer's tests can
// check the renderer apart from the plug-in bundle. It behaves as the plug-in does behind the
// host interface: X and Y arrive as 32-bit parameter values and take effect at the next block
// start, the sixteen gains are the core's coefficients for that position and glide there
// through the core's one-pole smoothers, the first block fades in from silence, and the state
// is the plug-in's 42-byte blob (X, Y, NFC, "Scale GUI", bypass). Single-threaded, as the renderer uses it.
#pragma once

#include "RenderEncoder.h"
#include "DeZipper.h"
#include "VelmoraParameters.h"

#include <cstdint>
#include <vector>

class ReferenceEncoder : public VelmoraRender::BlockEncoder {
public:
    explicit ReferenceEncoder(const VelmoraRender::EncoderSetup& setup);

    bool setState(const std::vector<std::uint8_t>& blob) override;
    std::vector<std::uint8_t> state() override;
    bool bypassed() override { return bypass_; }
    void setPosition(double x, double y) override;
    void process(const float* input, float* const* outputs, int frames) override;

    static constexpr std::size_t kStateSize = 42;

private:
    int channels_;
    // The plug-in's defaults.
    float x_ = static_cast<float>(VelmoraParameters::kX.defaultValue);
    float y_ = static_cast<float>(VelmoraParameters::kY.defaultValue);
    double nfc_ = VelmoraParameters::kNFC.defaultValue;
    double scaleGui_ = VelmoraParameters::kScaleGUIDefaultIndex;
    bool bypass_ = false;
    double coefficients_[16] = {};
    DeZipper smoothers_[16];
};

// The factory the renderer's tests pass to runRenderer.
VelmoraRender::EncoderFactory referenceEncoderFactory();

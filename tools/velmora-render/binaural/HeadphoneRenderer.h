// HeadphoneRenderer: turns an ACN/SN3D mix into two headphone channels through the folded
// HeadphoneFilters, streaming: chunks of the mix go in, the rendering comes out aligned with
// them (the convolver's lag and the filters' own delay are taken out), and finish delivers the
// last frames, so the headphone file is exactly as long as the mix. The filters' tail beyond the end of the mix is cut, as the
// mix itself ends there. Memory is fixed by the filters and maxFrames.
// Owned by the renderer, on its thread; process and finish allocate nothing.
#pragma once

#include "HeadphoneFilters.h"
#include "PartitionedConvolver.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VelmoraRender {

class HeadphoneRenderer {
public:
    // maxFrames: the most frames one process call brings.
    HeadphoneRenderer(const HeadphoneFilters& filters, int maxFrames);

    // Frames between a frame going in and its rendering coming out of the convolver.
    int latency() const { return convolver_->latency() + delay_; }

    // Takes `frames` (<= maxFrames) frames of the order's ACN channels and writes the headphone
    // frames that are complete now into left and right (room for `frames` each); returns how
    // many: fewer than `frames` only while the first latency() frames of the mix are in.
    int process(const float* const* acn, int frames, float* left, float* right);

    // After the last process call: the frames still owed, at most latency() (room for that
    // many in left and right); returns how many.
    int finish(float* left, float* right);

private:
    int channels_;
    int maxFrames_;
    int delay_;
    std::unique_ptr<PartitionedConvolver> convolver_;
    std::int64_t framesIn_ = 0;
    std::int64_t framesOut_ = 0;
    int toSkip_;                      // lag samples still to drop from the convolver's output
    std::vector<float> silence_;      // maxFrames zeros, the input while finishing
    std::vector<const float*> zeros_; // one pointer to silence_ per channel
};

}  // namespace VelmoraRender

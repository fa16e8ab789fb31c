/*
 * Streams the mix through a partitioned convolver and drops the first latency() frames that come
 * out, so that output frame 0 matches input frame 0. process counts frames in and frames
 * delivered; finish pushes silence through until the two counts agree. toSkip_ is shared by both,
 * because a mix shorter than the lag ends before all of it has been dropped.
 */
#include "HeadphoneRenderer.h"

#include <algorithm>
#include <cstring>

namespace VelmoraRender {

namespace {

std::vector<std::vector<std::vector<float>>> convolverFilters(const HeadphoneFilters& filters)
{
    std::vector<std::vector<std::vector<float>>> result(static_cast<std::size_t>(channelCountForOrder(filters.order)));
    for (std::size_t c = 0; c < result.size(); ++c)
        result[c] = {filters.filters[c][kLeftEar], filters.filters[c][kRightEar]};
    return result;
}

}  // namespace

// The initialisers depend on the members' declaration order: latency() reads convolver_ and
// delay_, and zeros_ takes its pointers from silence_. Every channel shares that one block of
// zeros.
HeadphoneRenderer::HeadphoneRenderer(const HeadphoneFilters& filters, int maxFrames)
    : channels_(channelCountForOrder(filters.order)), maxFrames_(std::max(1, maxFrames)), delay_(filters.delay),
      convolver_(std::make_unique<PartitionedConvolver>(convolverFilters(filters),
                                                        PartitionedConvolver::partitionSizeFor(filters.length))),
      toSkip_(latency()), silence_(static_cast<std::size_t>(std::max(maxFrames_, latency())), 0.0f),
      zeros_(static_cast<std::size_t>(channels_), silence_.data())
{
}

int HeadphoneRenderer::process(const float* const* acn, int frames, float* left, float* right)
{
    float* outputs[2] = {left, right};
    convolver_->process(acn, outputs, frames);
    framesIn_ += frames;
    // With a lag of 300 and chunks of 256, the first call returns 0 frames and the second drops 44
    // and returns 212. The ranges overlap when the rest moves to the front, hence memmove.
    const int skip = std::min(toSkip_, frames);
    toSkip_ -= skip;
    const int kept = frames - skip;
    if (skip > 0 && kept > 0) {
        std::memmove(left, left + skip, kept * sizeof(float));
        std::memmove(right, right + skip, kept * sizeof(float));
    }
    framesOut_ += kept;
    return kept;
}

int HeadphoneRenderer::finish(float* left, float* right)
{
    // After a mix of 100 frames with a lag of 300, 100 frames are owed and 200 are still to skip:
    // the first pass discards 200, the second delivers 100.
    const int owed = static_cast<int>(framesIn_ - framesOut_);
    // The convolver still holds `latency` frames; feed it silence until the owed ones are out,
    // the dropped lag first.
    int written = 0;
    while (written < owed) {
        const int n = std::min(owed - written + toSkip_, static_cast<int>(silence_.size()));
        float* outputs[2] = {left + written, right + written};
        const int skip = std::min(toSkip_, n);
        if (skip > 0) {
            // The lag goes into the space beyond the owed frames' start, then is overwritten.
            convolver_->process(zeros_.data(), outputs, skip);
            toSkip_ -= skip;
            continue;
        }
        convolver_->process(zeros_.data(), outputs, n);
        written += n;
    }
    framesOut_ += written;
    return written;
}

}  // namespace VelmoraRender

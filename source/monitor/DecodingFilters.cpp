#include "DecodingFilters.h"

#include "HeadphoneDecoder.h"
#include "HrtfSet.h"
#include "RenderError.h"

#include <algorithm>

namespace VelmoraMonitor {

namespace {

DecodingFilters fromHeadphoneFilters(const VelmoraRender::HeadphoneFilters& folded, int delay)
{
    DecodingFilters result;
    result.order = folded.order;
    result.sampleRate = folded.sampleRate;
    result.delay = delay;
    const int padding = delay - folded.delay;  // >= 0: makes both variants lag alike
    for (int acn = 0; acn < kMaxAcnChannels && acn < VelmoraRender::kMaxChannels; ++acn) {
        for (int ear = 0; ear < 2; ++ear) {
            const std::vector<float>& filter = folded.filters[static_cast<size_t>(acn)][static_cast<size_t>(ear)];
            if (filter.empty())
                continue;
            std::vector<float>& to = result.filters[static_cast<size_t>(acn)][static_cast<size_t>(ear)];
            to.assign(static_cast<size_t>(padding), 0.0f);
            to.insert(to.end(), filter.begin(), filter.end());
        }
    }
    return result;
}

}  // namespace

SetFilters computeDecodingFilters(const std::string& sofaPath, double sampleRate)
{
    SetFilters result;
    result.path = sofaPath;
    result.sampleRate = sampleRate;
    try {
        const VelmoraRender::HrtfSet set(sofaPath);
        for (int order = 1; order <= kMaxOrder; ++order) {
            // The renderer's default decoder, fitted to the set (as velmora-render --binaural).
            VelmoraRender::HeadphoneDesign design;
            design.decoder = VelmoraRender::HeadphoneDecoder::magls;
            design.order = order;
            design.sampleRate = sampleRate;
            design.equalise = true;
            const auto equalised = VelmoraRender::designHeadphoneFilters(set, design);
            design.equalise = false;
            const auto plain = VelmoraRender::designHeadphoneFilters(set, design);
            const int delay = std::max(equalised.delay, plain.delay);
            auto& variants = result.byOrder[static_cast<size_t>(order - 1)];
            variants[0] = fromHeadphoneFilters(plain, delay);
            variants[1] = fromHeadphoneFilters(equalised, delay);
        }
    } catch (const VelmoraRender::RenderError& error) {
        throw UnusableSet(error.what());
    } catch (const std::exception& error) {
        throw UnusableSet(sofaPath + ": " + error.what());
    }
    return result;
}

}  // namespace VelmoraMonitor

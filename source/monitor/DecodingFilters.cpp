#include "DecodingFilters.h"

#include "HrtfSet.h"
#include "MagLsDecoder.h"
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
        // The renderer's default decoder, fitted to the set (as velmora-render --binaural): the
        // set is read and resampled once, each order fitted once, and the equalised variant is
        // the plain one with the diffuse-field equaliser applied, as the renderer applies it.
        const VelmoraRender::HrtfSet set(sofaPath);
        const VelmoraRender::EarHeightResponses responses = VelmoraRender::earHeightResponses(set, sampleRate);
        for (int order = 1; order <= kMaxOrder; ++order) {
            VelmoraRender::MagLsOptions options;
            options.order = order;
            options.equalise = false;
            const auto plain = VelmoraRender::designMagLsFilters(responses, options);
            auto equalised = plain;
            VelmoraRender::equaliseMagLsFilters(equalised, responses);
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

/*
 * Translates decoder names and routes a design to one of two filter designers. An unknown name
 * leaves the caller's decoder unchanged.
 */
#include "HeadphoneDecoder.h"

#include "HrtfSet.h"
#include "MagLsDecoder.h"

#include <tuple>

namespace VelmoraRender {

const char* headphoneDecoderName(HeadphoneDecoder decoder)
{
    return decoder == HeadphoneDecoder::ring ? "ring" : "magls";
}

bool headphoneDecoderNamed(const std::string& name, HeadphoneDecoder& decoder)
{
    if (name == "magls")
        decoder = HeadphoneDecoder::magls;
    else if (name == "ring")
        decoder = HeadphoneDecoder::ring;
    else
        return false;
    return true;
}

bool HeadphoneDesign::operator<(const HeadphoneDesign& other) const
{
    // HeadphoneOutput keys its kept filters by this order, so a field that alters the filters must
    // appear in both ties, or two different designs would share one entry.
    return std::tie(decoder, order, sampleRate, covariance, equalise) <
           std::tie(other.decoder, other.order, other.sampleRate, other.covariance, other.equalise);
}

HeadphoneFilters designHeadphoneFilters(const HrtfSet& set, const HeadphoneDesign& design)
{
    // The ring path ignores covariance, so ring designs differing only there yield equal filters.
    if (design.decoder == HeadphoneDecoder::ring)
        return foldHeadphoneFilters(set, design.order, design.sampleRate, design.equalise);
    MagLsOptions options;
    options.order = design.order;
    options.covariance = design.covariance;
    options.equalise = design.equalise;
    return designMagLsFilters(earHeightResponses(set, design.sampleRate), options);
}

}  // namespace VelmoraRender

// HeadphoneDecoder: which decoder makes the headphone filters from an HRTF set, and the one call
// that designs them. "magls" (the default) fits the filters to the set's measurements at ear
// height by magnitude least squares (MagLsDecoder); "ring" decodes to a ring of virtual
// loudspeakers heard through their nearest measurements (foldHeadphoneFilters), as the renderer
// always did, kept to compare the two. Both give one filter per sectoral channel and ear,
// diffuse-field equalised. Plain data and a pure function of the set; any thread.
#pragma once

#include "HeadphoneFilters.h"

#include <string>

namespace VelmoraRender {

class HrtfSet;

enum class HeadphoneDecoder { magls, ring };

// "magls" or "ring".
const char* headphoneDecoderName(HeadphoneDecoder decoder);
// False for a name that is neither.
bool headphoneDecoderNamed(const std::string& name, HeadphoneDecoder& decoder);

struct HeadphoneDesign {
    HeadphoneDecoder decoder = HeadphoneDecoder::magls;
    int order = 3;               // 1 .. kMaxOrder
    double sampleRate = 48000.0; // of the filters (the set is resampled to it)
    bool covariance = false;     // magls: the diffuse-field covariance constraint
    bool equalise = true;        // the diffuse-field equaliser

    bool operator<(const HeadphoneDesign& other) const;
};

// Throws RenderError (badHrtf) when the set cannot serve the design.
HeadphoneFilters designHeadphoneFilters(const HrtfSet& set, const HeadphoneDesign& design);

}  // namespace VelmoraRender

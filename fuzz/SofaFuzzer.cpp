// Fuzzes the reading of HRTF sets: the input is the bytes of a SOFA file, read by libmysofa
// through HrtfSet and, when the set is accepted, turned into headphone filters by both decoders.
// Every input is either refused with the renderer's own error or gives finite filters; nothing
// may crash or leak, whatever libmysofa makes of a corrupt file.
#include "HeadphoneDecoder.h"
#include "HrtfSet.h"
#include "RenderError.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace VelmoraRender;

namespace {

// One scratch file per process, rewritten for every input.
const std::string& scratchFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/velmora-fuzz-sofa-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        std::atexit([] { std::remove(scratchFile().c_str()); });
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some damaged files make libmysofa's reader loop for ever: the small sets of the corpus read
    // in milliseconds, so half a second tells them apart (each such input leaves a thread in its
    // loop for the rest of the run).
    static const bool deadlineSet = (HrtfSet::setReadDeadline(500), true);
    (void)deadlineSet;
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const HrtfSet set(scratchFile());
        // Long responses are accepted but make every input slow: design only short sets.
        if (set.responseLength() > 1024 || set.measurements() > 256)
            return 0;
        for (const HeadphoneDecoder decoder : {HeadphoneDecoder::magls, HeadphoneDecoder::ring}) {
            HeadphoneDesign design;
            design.decoder = decoder;
            design.order = 1 + static_cast<int>(size % 3);
            design.sampleRate = 48000.0;
            design.covariance = decoder == HeadphoneDecoder::magls && size % 2 == 0;
            try {
                const HeadphoneFilters filters = designHeadphoneFilters(set, design);
                for (const auto& channel : filters.filters)
                    for (const std::vector<float>& filter : channel)
                        for (float s : filter)
                            if (!std::isfinite(s))
                                std::abort();
            } catch (const RenderError&) {
            }
        }
    } catch (const RenderError&) {
    }
    return 0;
}

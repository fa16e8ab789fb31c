// headphone-accuracy: prints how close each headphone decoder of velmora-render comes to the
// HRTF set's own responses (HeadphoneAccuracy), as a table per decoder and order, and with
// --picture draws the band errors per direction (ErrorPicture). Renders through the built
// plug-in, as velmora-render does.
//   headphone-accuracy [--hrtf FILE.sofa] [--plugin Velmora.vst3] [--picture FILE.png] [--seconds S]
//                      [--details]   (also each direction's figures)
#include "ErrorPicture.h"
#include "HeadphoneAccuracy.h"
#include "HrtfSet.h"
#include "RenderError.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

using namespace VelmoraRender;

// Measures three decoder variants at three orders, printing a table row after each and drawing the
// picture once all are done. Returns 0 on success, 1 when the scratch folder, a measurement or the
// picture fails, and 2 for bad arguments.
int main(int argc, char** argv)
{
    AccuracyRequest base;
    base.hrtfFile = kDefaultHrtfSet;
    std::string picture;
    bool details = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--hrtf" && hasValue)
            base.hrtfFile = argv[++i];
        else if (arg == "--plugin" && hasValue)
            base.bundlePath = argv[++i];
        else if (arg == "--picture" && hasValue)
            picture = argv[++i];
        else if (arg == "--details")
            details = true;
        else if (arg == "--seconds" && hasValue)
            base.seconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: headphone-accuracy [--hrtf FILE.sofa] [--plugin Velmora.vst3] [--picture FILE.png] "
                         "[--seconds S] [--details]\n");
            return 2;
        }
    }
    std::string scratch = (std::filesystem::temp_directory_path() / "headphone-accuracy-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so `scratch` holds the real folder
    // name afterwards. Nothing has been created if it fails, hence the plain return.
    if (mkdtemp(scratch.data()) == nullptr) {
        std::perror("headphone-accuracy: cannot make a scratch folder");
        return 1;
    }
    base.scratchFolder = scratch;

    struct Variant {
        const char* name;
        HeadphoneDecoder decoder;
        bool covariance;
    };
    const Variant variants[] = {{"ring", HeadphoneDecoder::ring, false},
                                {"magls", HeadphoneDecoder::magls, false},
                                {"magls --covariance", HeadphoneDecoder::magls, true}};
    std::vector<ErrorPanel> panels;
    int code = 0;
    // Failures are caught here so that control still reaches the removal of the scratch folder;
    // rows printed before the failure stay.
    try {
        std::printf("%s, %d Hz, %g s of noise at 4 m per direction; azimuths", base.hrtfFile.c_str(), base.sampleRate,
                    base.seconds);
        for (double a : base.azimuthsDegrees)
            std::printf(" %g", a);
        std::printf("\n\n| decoder | order | band error 125 Hz-8 kHz | at 16 kHz | ILD error | ITD error | level spread | "
                    "front/back | diffuse coherence error |\n|---|---|---|---|---|---|---|---|---|\n");
        for (int order : {1, 2, 3})
            for (const Variant& v : variants) {
                // A fresh copy per run, so one variant's settings cannot carry over to the next.
                AccuracyRequest request = base;
                request.order = order;
                request.decoder = v.decoder;
                request.covariance = v.covariance;
                // Each call writes its noise and renders under the same names in the shared
                // folder, so these calls have to run one after another. With the default seven
                // azimuths the nine calls make 63 renders.
                const AccuracyReport report = measureHeadphoneAccuracy(request, createPluginEncoder);
                const AccuracyFigures& f = report.figures;
                std::printf("| %s | %d | %.1f dB | %.1f dB | %.1f dB | %.0f us | %.1f dB | %.2f | %.2f |\n", v.name, order,
                            f.worstBandError, f.worstBandError16k, f.worstIldError, f.worstItdError, f.levelSpread,
                            f.frontBackCorrelation, f.worstCoherenceError);
                if (details)
                    for (const DirectionAccuracy& d : report.directions) {
                        std::printf("|   %g deg | level %+.1f dB | ITD %.0f us, error %+.0f us | band error (left, right):",
                                    d.azimuthDegrees, d.levelDb, d.itdMicroseconds, d.itdErrorMicroseconds);
                        // Both ears hold the same number of bands, so the left ear's size serves
                        // for both.
                        for (std::size_t b = 0; b < d.bandError[0].size(); ++b)
                            std::printf(" %+.1f/%+.1f", d.bandError[0][b], d.bandError[1][b]);
                        std::printf(" |\n");
                    }
                // Shows each row as soon as it is measured, even when the output goes to a pipe or
                // file and would be buffered.
                std::fflush(stdout);
                // Leaving out the covariance variant gives two panels per order. With the two
                // columns passed to drawErrorPicture, ring stands left of magls and each order
                // fills one row, six panels in all.
                if (!v.covariance)
                    panels.push_back({std::string(v.name) + ", order " + std::to_string(order), report});
            }
        if (!picture.empty())
            drawErrorPicture(picture,
                             "Headphone band error against the HRTF set's own responses (dB; the louder-erring ear; "
                             "rows: source azimuth, columns: octave band)",
                             panels, 2);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "headphone-accuracy: %s\n", e.what());
        code = 1;
    }
    // This overload reports through the error code instead of throwing, so a folder that cannot be
    // removed does not change the exit code.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return code;
}

// How close the headphone rendering comes to the HRTF set's own responses, measured on the
// renderer's output through the built plug-in (HeadphoneAccuracy: a second of noise at 4 m in
// seven directions, octave bands 125 Hz-16 kHz): the MIT KEMAR set Debian installs, and a
// spherical-head set the test writes itself, at first and third order, against the figures the
// decoders reach. The ring decoder is measured too, so the table shows what the fit gained.
#include "HeadphoneAccuracy.h"
#include "HrtfSet.h"
#include "RenderFixture.h"
#include "SofaWriter.h"

#include <gtest/gtest.h>

using namespace VelmoraRender;

namespace {

struct Limits {
    double bandError;       // dB, 125 Hz-8 kHz
    double bandError16k;    // dB
    double ildError;        // dB
    double itdError;        // microseconds
    double levelSpread;     // dB
    double frontBack;       // correlation, at least
};

std::string describe(const AccuracyFigures& f)
{
    char text[240];
    std::snprintf(text, sizeof text,
                  "band error %.1f dB, at 16 kHz %.1f dB, ILD %.1f dB, ITD %.0f us, level spread %.1f dB, "
                  "front/back %.2f, diffuse coherence %.2f",
                  f.worstBandError, f.worstBandError16k, f.worstIldError, f.worstItdError, f.levelSpread,
                  f.frontBackCorrelation, f.worstCoherenceError);
    return text;
}

void expectWithin(const AccuracyFigures& f, const Limits& limits, const std::string& what)
{
    EXPECT_LE(f.worstBandError, limits.bandError) << what << ": " << describe(f);
    EXPECT_LE(f.worstBandError16k, limits.bandError16k) << what << ": " << describe(f);
    EXPECT_LE(f.worstIldError, limits.ildError) << what << ": " << describe(f);
    EXPECT_LE(f.worstItdError, limits.itdError) << what << ": " << describe(f);
    EXPECT_LE(f.levelSpread, limits.levelSpread) << what << ": " << describe(f);
    EXPECT_GE(f.frontBackCorrelation, limits.frontBack) << what << ": " << describe(f);
}

}  // namespace

class HeadphoneAccuracy : public RenderFixture {
protected:
    AccuracyFigures measure(const std::string& set, int order, HeadphoneDecoder decoder, bool covariance = false,
                            int rate = 44100)
    {
        AccuracyRequest request;
        request.hrtfFile = set;
        request.order = order;
        request.decoder = decoder;
        request.covariance = covariance;
        request.sampleRate = rate;
        request.seconds = 1.0;
        request.scratchFolder = folder();
        request.bundlePath = VELMORA_BUNDLE_PATH;
        return measureHeadphoneAccuracy(request, createPluginEncoder).figures;
    }
};

TEST_F(HeadphoneAccuracy, TheFittedDecoderComesCloseToTheKemarSetItself)
{
    const struct {
        int order;
        Limits limits;
    } cases[] = {
        // The worst interaural level difference sits at 3.0 dB.
        {3, {3.0, 6.0, 3.05, 50.0, 2.0, 0.6}},
        // First order cannot follow the head above a few hundred Hz: these are what it reaches
        // (7.2 dB, 3.7 dB, 6.6 dB, 290 us, 1.1 dB, 0.50).
        {1, {7.5, 4.5, 7.0, 310.0, 3.0, 0.45}},
    };
    for (const auto& c : cases)
        expectWithin(measure(kDefaultHrtfSet, c.order, HeadphoneDecoder::magls), c.limits,
                     "KEMAR, order " + std::to_string(c.order));
}

TEST_F(HeadphoneAccuracy, TheFittedDecoderBeatsTheRingEverywhereThatCounts)
{
    for (int order : {1, 3}) {
        const AccuracyFigures ring = measure(kDefaultHrtfSet, order, HeadphoneDecoder::ring);
        const AccuracyFigures magls = measure(kDefaultHrtfSet, order, HeadphoneDecoder::magls);
        const std::string what = "order " + std::to_string(order) + ": ring " + describe(ring) + "; magls " +
                                 describe(magls);
        EXPECT_LT(magls.worstBandError, ring.worstBandError) << what;
        EXPECT_LT(magls.worstBandError16k, ring.worstBandError16k) << what;
        EXPECT_LT(magls.worstIldError, ring.worstIldError) << what;
        EXPECT_LT(magls.levelSpread, ring.levelSpread) << what;
        EXPECT_GT(magls.frontBackCorrelation, ring.frontBackCorrelation + 0.2) << what;
    }
}

// The covariance constraint brings the ears' coherence for sound from all around to the set's
// own, and costs the far ear's treble for a single source.
TEST_F(HeadphoneAccuracy, TheCovarianceConstraintRestoresTheDiffuseFieldCoherence)
{
    const AccuracyFigures plain = measure(kDefaultHrtfSet, 3, HeadphoneDecoder::magls);
    const AccuracyFigures constrained = measure(kDefaultHrtfSet, 3, HeadphoneDecoder::magls, true);
    EXPECT_LT(constrained.worstCoherenceError, 0.5 * plain.worstCoherenceError)
        << describe(plain) << "; " << describe(constrained);
    EXPECT_LE(constrained.worstBandError, 5.0) << describe(constrained);
    EXPECT_LE(constrained.worstIldError, 5.0) << describe(constrained);
}

TEST_F(HeadphoneAccuracy, TheFittedDecoderComesCloseToASphericalHeadToo)
{
    const std::string set = path("sphere.sofa");
    ASSERT_TRUE(writeSofa(set, sphericalHeadSet()));
    const struct {
        int order;
        Limits limits;
    } cases[] = {
        {3, {3.0, 6.0, 3.0, 50.0, 2.0, 0.6}},
        {1, {7.0, 3.5, 7.5, 360.0, 3.0, 0.8}},
    };
    for (const auto& c : cases)
        expectWithin(measure(set, c.order, HeadphoneDecoder::magls, false, 48000), c.limits,
                     "spherical head, order " + std::to_string(c.order));
}

// HeadphoneAccuracy: how close velmora-render's headphone rendering comes to hearing the source
// straight through the HRTF set. A few seconds of noise are rendered by the renderer itself
// (render(), through the encoder factory given: the built plug-in for the figures) at 4 m in
// each of a few directions, and compared with the same noise convolved with the set's own
// measurement nearest that direction. Both are compared as band levels in octaves from 125 Hz
// to 16 kHz, divided by the set's horizontal diffuse-field average (the mean power over its
// measurements at ear height and both ears), so that every band counts alike:
//   band error: rendered minus reference per direction, ear and band, after one broadband gain
//     per direction (the level difference of the whole file, both ears) is taken out;
//   level: that broadband gain; its spread over the directions;
//   ILD error: the rendered minus the reference level difference between the ears, 500 Hz-8 kHz;
//   ITD error: the lag of the ears' cross-correlation below 1.5 kHz, rendered against reference;
//   front/back: the front-minus-back band levels of the 0/180 and 30/150 degree pairs, each ear
//     and band, correlated with the set's own.
// The diffuse-field coherence between the ears, from the designed filters and the set's own
// measurements, shows what the covariance constraint does for sound from everywhere.
// One call, on the caller's thread; files go to a scratch folder the caller names.
#pragma once

#include "RenderEncoder.h"
#include "HeadphoneDecoder.h"

#include <string>
#include <vector>

namespace VelmoraRender {

struct AccuracyRequest {
    std::string hrtfFile;      // the SOFA set
    HeadphoneDecoder decoder = HeadphoneDecoder::magls;
    bool covariance = false;
    int order = 3;
    int sampleRate = 44100;
    double seconds = 2.0;      // of noise per direction
    std::vector<double> azimuthsDegrees = {0, 30, 60, 90, 135, 150, 180};
    std::string scratchFolder; // exists; the renders are written there
    std::string bundlePath;    // passed to the encoder factory
};

// Octave bands, their centres in Hz.
const std::vector<double>& accuracyBands();

struct DirectionAccuracy {
    double azimuthDegrees = 0.0;
    std::vector<double> bandError[2];  // dB per band, per ear (after the broadband gain)
    std::vector<double> ildError;      // dB per band (NaN outside 500 Hz-8 kHz)
    double itdMicroseconds = 0.0;      // the set's own (the left ear leading: positive)
    double itdErrorMicroseconds = 0.0;
    double levelDb = 0.0;              // broadband, rendered minus reference
};

struct AccuracyFigures {
    double worstBandError = 0.0;      // dB, |error| over directions, ears, 125 Hz-8 kHz
    double worstBandError16k = 0.0;   // dB, the 16 kHz band
    double worstIldError = 0.0;       // dB
    double worstItdError = 0.0;       // microseconds
    double levelSpread = 0.0;         // dB, loudest minus quietest direction
    double frontBackCorrelation = 0.0;
    double worstCoherenceError = 0.0; // diffuse-field interaural coherence, 125 Hz-16 kHz
};

struct AccuracyReport {
    std::vector<DirectionAccuracy> directions;
    AccuracyFigures figures;
};

// Throws RenderError where a render fails (a bad set among them).
AccuracyReport measureHeadphoneAccuracy(const AccuracyRequest& request, const EncoderFactory& factory);

}  // namespace VelmoraRender

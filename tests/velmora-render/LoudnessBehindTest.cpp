// The loudness measured on threads beside the render is the loudness measured in line: the same
// blocks reach the same meters, whichever thread a signal is dealt to, also when one signal ends
// chunks before the others, and however many slots or threads there are (none: in line); and a
// source measured through W reads as itself.
#include "LoudnessBehind.h"
#include "MathConstants.h"
#include "ReferenceEncoder.h"
#include "RenderFixture.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using VelmoraRender::LoudnessBehind;
using VelmoraRender::LoudnessMeter;
using VelmoraRender::MeasuredSignal;

TEST(LoudnessBehind, MeasuresExactlyWhatTheMetersMeasureInLine)
{
    constexpr int kRate = 44100;
    constexpr int kChunk = 3000;
    // A source that ends after 1.3 s, one that runs 4 s, and a stereo pair with its true peak.
    const std::vector<float> shortSource = noise(kRate * 13 / 10, 1);
    const std::vector<float> longSource = noise(kRate * 4, 2);
    std::vector<float> left = noise(kRate * 4, 3), right = noise(kRate * 4, 4);
    for (std::size_t n = 0; n < right.size(); ++n)
        right[n] *= static_cast<float>(n) / right.size();
    const std::vector<MeasuredSignal> signals = {{1, false}, {1, false}, {2, true}};

    LoudnessMeter inLine[3] = {{1, kRate, false, kChunk}, {1, kRate, false, kChunk}, {2, kRate, true, kChunk}};
    for (int threads : {1, 2, 3, 0})  // the meters in line are fed in the first round
        for (int slots : {1, 3}) {
            LoudnessBehind behind(signals, kRate, kChunk, slots, threads);
            for (std::size_t done = 0; done < longSource.size(); done += kChunk) {
                const int n = static_cast<int>(std::min<std::size_t>(kChunk, longSource.size() - done));
                const int shortN = static_cast<int>(
                    std::min<std::size_t>(n, done < shortSource.size() ? shortSource.size() - done : 0));
                const float* ones[3][2] = {{shortSource.data() + done, nullptr},
                                           {longSource.data() + done, nullptr},
                                           {left.data() + done, right.data() + done}};
                const int frames[3] = {shortN, n, n};
                for (int s = 0; s < 3; ++s) {
                    for (int c = 0; c < signals[s].channels; ++c)
                        std::copy(ones[s][c], ones[s][c] + frames[s], behind.slot(s, c));
                    behind.setFrames(s, frames[s]);
                    if (threads == 1 && slots == 1 && frames[s] > 0)
                        inLine[s].add(ones[s], frames[s]);
                }
                behind.submit();
            }
            behind.finish();
            for (int s = 0; s < 3; ++s) {
                EXPECT_EQ(behind.meter(s).integrated(), inLine[s].integrated()) << s << ", " << threads << " threads";
                EXPECT_EQ(behind.meter(s).truePeak(), inLine[s].truePeak()) << s << ", " << threads << " threads";
            }
        }
    EXPECT_GT(inLine[2].truePeak(), 0.0);
    EXPECT_GT(inLine[0].integrated(), -30.0);
}

// A render that fails part way drops what is queued: the destructor stops the threads at once.
TEST(LoudnessBehind, StopsWithoutFinishing)
{
    const std::vector<float> samples = noise(48000, 5);
    LoudnessBehind behind({{1, false}, {2, true}}, 48000, 48000, 2, 2);
    std::copy(samples.begin(), samples.end(), behind.slot(0, 0));
    behind.setFrames(0, 48000);
    behind.submit();
}

namespace {

// The reference encoder, but W is scaled by `scale` from frame `from` of the render on (the
// settling frames before the first sample not counted).
class ScaledWEncoder : public VelmoraRender::BlockEncoder {
public:
    ScaledWEncoder(std::unique_ptr<VelmoraRender::BlockEncoder> inner, float scale, long from)
        : inner_(std::move(inner)), scale_(scale), from_(from + VelmoraRender::kSettlingFrames)
    {
    }
    bool setState(const std::vector<std::uint8_t>& blob) override { return inner_->setState(blob); }
    std::vector<std::uint8_t> state() override { return inner_->state(); }
    bool bypassed() override { return inner_->bypassed(); }
    void setPosition(double x, double y) override { inner_->setPosition(x, y); }
    void process(const float* input, float* const* outputs, int frames) override
    {
        inner_->process(input, outputs, frames);
        for (int i = 0; i < frames; ++i)
            if (processed_ + i >= from_)
                outputs[0][i] *= scale_;
        processed_ += frames;
    }

private:
    std::unique_ptr<VelmoraRender::BlockEncoder> inner_;
    float scale_;
    long from_;
    long processed_ = 0;
};

std::string loudnessLineOf(const std::string& out)
{
    const std::size_t at = out.find("loudness: ");
    return at == std::string::npos ? out : out.substr(at, out.find('\n', at) - at);
}

}  // namespace

class SourceLoudness : public RenderFixture {};

// A single source without gain is measured through W while W holds its samples; where W turns out
// to differ, from the start or only in the last chunk, the source is still read as what it is.
TEST_F(SourceLoudness, IsTheSourcesOwnWhetherOrNotWCarriesIt)
{
    constexpr int kRate = 48000;
    std::vector<float> tone(kRate * 4);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] = static_cast<float>(0.1 * std::sin(2.0 * Velmora::kPi * 1000.0 * n / kRate));
    writeAudio("tone.wav", {tone}, kRate);
    const std::vector<std::string> args = {path("tone.wav"), "-o", path("out.wav"), "--order", "1"};

    EXPECT_EQ(loudnessLineOf(run(args).out), "loudness: source -23.0 LUFS, W -23.0 LUFS");
    const struct {
        long from;
        std::string line;
    } cases[] = {
        {0, "loudness: source -23.0 LUFS, W -29.0 LUFS"},
        {kRate * 4 - 100, "loudness: source -23.0 LUFS, W -23.0 LUFS"},  // W differs in the last chunk only
        {kRate * 2, "loudness: source -23.0 LUFS, W -25.0 LUFS"},  // half the energy 6 dB down
    };
    for (const auto& c : cases) {
        const VelmoraRender::EncoderFactory reference = referenceEncoderFactory();
        const VelmoraRender::EncoderFactory halved = [&](const VelmoraRender::EncoderSetup& setup) {
            return std::make_unique<ScaledWEncoder>(reference(setup), 0.5f, c.from);
        };
        const CommandResult result = run(args, halved);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(loudnessLineOf(result.out), c.line) << c.from;
    }
    // With a gain the source (before the gain) and W are measured apart.
    std::vector<std::string> gained = args;
    gained.insert(gained.end(), {"--gain", "-6.0206"});
    EXPECT_EQ(loudnessLineOf(run(gained).out), "loudness: source -23.0 LUFS, W -29.0 LUFS");
}

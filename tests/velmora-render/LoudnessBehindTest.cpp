// The loudness measured on threads beside the render is the loudness measured in line: the same
// blocks reach the same meters, whichever thread a signal is dealt to, also when one signal ends
// chunks before the others, and however many slots or threads there are.
#include "LoudnessBehind.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    for (int threads : {1, 2, 3})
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

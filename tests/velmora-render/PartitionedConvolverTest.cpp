// FFT convolution against direct time-domain convolution, through the convolver and through the
// streaming headphone renderer that takes its lag out.
#include "HeadphoneRenderer.h"
#include "PartitionedConvolver.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace VelmoraRender;

namespace {

using Filters = std::vector<std::vector<std::vector<float>>>;  // [input][output]

// sum over inputs of input[i] * filters[i][o], in double.
std::vector<std::vector<double>> directConvolution(const Channels& inputs, const Filters& filters, int outputs)
{
    const std::size_t frames = inputs[0].size();
    std::vector<std::vector<double>> out(outputs, std::vector<double>(frames, 0.0));
    for (std::size_t i = 0; i < inputs.size(); ++i)
        for (int o = 0; o < outputs; ++o) {
            const std::vector<float>& h = filters[i][o];
            for (std::size_t n = 0; n < frames; ++n)
                for (std::size_t k = 0; k < h.size() && k <= n; ++k)
                    out[o][n] += static_cast<double>(h[k]) * inputs[i][n - k];
        }
    return out;
}

// Feeds `inputs` in calls of the lengths in `calls` (repeated), collecting the outputs.
Channels convolveInCalls(PartitionedConvolver& convolver, const Channels& inputs, const std::vector<int>& calls)
{
    const std::size_t frames = inputs[0].size();
    Channels out(convolver.outputs(), std::vector<float>(frames));
    std::size_t done = 0;
    for (std::size_t c = 0; done < frames; ++c) {
        const int n = std::min<int>(calls[c % calls.size()], static_cast<int>(frames - done));
        std::vector<const float*> in;
        for (const auto& channel : inputs)
            in.push_back(channel.data() + done);
        std::vector<float*> outs;
        for (auto& channel : out)
            outs.push_back(channel.data() + done);
        convolver.process(in.data(), outs.data(), n);
        done += n;
    }
    return out;
}

}  // namespace

// Three inputs into two outputs, one pair without a filter, filters of different lengths;
// partitions shorter than the filters (several partitions), as long, and longer (one); calls of
// one sample, of odd lengths and of more than a partition.
TEST(PartitionedConvolver, EqualsDirectConvolutionForPartitionsShorterAndLongerThanTheFilter)
{
    const Filters filters = {
        {noise(100, 11), noise(37, 12)},
        {{}, noise(100, 13)},
        {noise(1, 14), noise(64, 15)},
    };
    const Channels inputs = {noise(1500, 1), noise(1500, 2), noise(1500, 3)};
    const auto want = directConvolution(inputs, filters, 2);
    for (int partition : {16, 100, 128, 512}) {
        for (const std::vector<int>& calls : {std::vector<int>{1}, std::vector<int>{7, 300, 33}, std::vector<int>{1500}}) {
            PartitionedConvolver convolver(filters, partition);
            EXPECT_EQ(convolver.partitions(), (100 + partition - 1) / partition);
            const Channels got = convolveInCalls(convolver, inputs, calls);
            const int lag = convolver.latency();
            ASSERT_EQ(lag, partition);
            for (int o = 0; o < 2; ++o) {
                double worst = 0.0;
                for (int n = 0; n < lag; ++n)
                    ASSERT_EQ(got[o][n], 0.0f) << "partition " << partition << ", output " << o << ", frame " << n;
                for (std::size_t n = lag; n < got[o].size(); ++n)
                    worst = std::max(worst, std::fabs(got[o][n] - want[o][n - lag]));
                // The outputs are about 3 in size; float rounding of sums of a few hundred terms.
                EXPECT_LT(worst, 2e-5) << "partition " << partition << ", output " << o << ", first call " << calls[0];
            }
        }
    }
}

TEST(PartitionedConvolver, PartitionSizesSuitTheFilter)
{
    const struct {
        int length, partition;
    } cases[] = {{1, 64}, {64, 64}, {65, 128}, {558, 1024}, {4096, 4096}, {65536, 4096}};
    for (const auto& c : cases)
        EXPECT_EQ(PartitionedConvolver::partitionSizeFor(c.length), c.partition) << c.length;
}

// The headphone renderer hands out the convolution without the lag (nor the filters' own delay),
// exactly as many frames as went in, whatever the chunks and also for a mix shorter than the lag.
TEST(HeadphoneRenderer, OutputIsAlignedAndAsLongAsTheMix)
{
    HeadphoneFilters filters;
    filters.order = 1;
    filters.sampleRate = 48000;
    filters.length = 80;
    for (int acn : {0, 1, 3})
        for (int ear = 0; ear < 2; ++ear)
            filters.filters[acn][ear] = noise(80, static_cast<std::uint32_t>(20 + acn * 2 + ear));
    Filters asConvolver(4);
    for (int acn = 0; acn < 4; ++acn)
        asConvolver[acn] = {filters.filters[acn][0], filters.filters[acn][1]};

    for (int delay : {0, 37})
    for (std::size_t frames : {std::size_t{50}, std::size_t{1000}}) {
        filters.delay = delay;
        const Channels mix = {noise(frames, 5), noise(frames, 6), noise(frames, 7), noise(frames, 8)};
        // The rendering runs on into the filters' tail for `delay` frames past the mix's end.
        Channels padded = mix;
        for (auto& channel : padded)
            channel.resize(frames + delay, 0.0f);
        const auto want = directConvolution(padded, asConvolver, 2);
        for (int chunk : {1, 97, 1000}) {
            HeadphoneRenderer renderer(filters, chunk);
            ASSERT_EQ(renderer.latency(), 128 + delay);
            Channels got(2);
            std::vector<float> left(std::max(chunk, renderer.latency())), right(left.size());
            for (std::size_t done = 0; done < frames; done += chunk) {
                const int n = static_cast<int>(std::min<std::size_t>(chunk, frames - done));
                const float* acn[4] = {mix[0].data() + done, mix[1].data() + done, mix[2].data() + done, mix[3].data() + done};
                const int out = renderer.process(acn, n, left.data(), right.data());
                got[0].insert(got[0].end(), left.begin(), left.begin() + out);
                got[1].insert(got[1].end(), right.begin(), right.begin() + out);
            }
            const int rest = renderer.finish(left.data(), right.data());
            got[0].insert(got[0].end(), left.begin(), left.begin() + rest);
            got[1].insert(got[1].end(), right.begin(), right.begin() + rest);
            for (int ear = 0; ear < 2; ++ear) {
                ASSERT_EQ(got[ear].size(), frames) << "chunk " << chunk;
                for (std::size_t n = 0; n < frames; ++n) {
                    ASSERT_NEAR(got[ear][n], want[ear][n + delay], 2e-5)
                        << "delay " << delay << ", chunk " << chunk << ", ear " << ear << ", frame " << n;
                }
            }
        }
    }
}

// The encoder's output bits through the loaded bundle against digests checked in here: a fixed
// noise source, a saved position, X automated block by block and blocks of uneven lengths, in
// each order. Every build configuration (GCC and Clang, optimised and sanitized, AVX or not)
// must give these same bits; a change that moves any of them is a change of the plug-in's sound.
#include "BundleFixture.h"
#include "ProcessBlock.h"
#include "VelmoraParameters.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr ParamID kX = ControlID::kX;
constexpr int32 kMaxBlock = 512;
// Lengths that leave every remainder of the four-frame tiles, one frame alone among them.
constexpr int32 kBlockLengths[] = {512, 1, 37, 130, 3, 256, 64, 511, 2, 300};

// FNV-1a over the bit patterns of one channel's samples.
struct Digest {
    uint64_t value = 14695981039346656037ull;
    void add(float sample)
    {
        uint32_t bits;
        std::memcpy(&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            value ^= (bits >> (8 * byte)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

// A saved state that places the source at x = 1.5 m, y = -2.5 m (to the right), NFC 1 m.
std::vector<uint8_t> startState()
{
    const double values[] = {1.5, -2.5, 1.0, 0.0};
    std::vector<uint8_t> bytes(8 + sizeof values + 2, 0);
    std::memcpy(bytes.data() + 8, values, sizeof values);
    return bytes;
}

class ReferenceOutput : public HostedInstance {
protected:
    // The digest of every output channel after the whole sequence in `arrangement` in and out.
    std::vector<uint64_t> encode(SpeakerArrangement arrangement)
    {
        const int32 channels = SpeakerArr::getChannelCount(arrangement);
        SpeakerArrangement in = arrangement, out = arrangement;
        EXPECT_EQ(plugin->processor()->setBusArrangements(&in, 1, &out, 1), kResultTrue);
        std::vector<uint8_t> state = startState();
        MemoryStream stream(state.data(), static_cast<TSize>(state.size()));
        EXPECT_EQ(plugin->component()->setState(&stream), kResultOk);
        EXPECT_TRUE(plugin->setupProcessing(48000.0, kMaxBlock));
        EXPECT_TRUE(plugin->setActive(true));
        EXPECT_TRUE(plugin->setProcessing(true));

        VST3Host::ProcessBlock block(channels, channels, kMaxBlock, 48000.0);
        std::vector<Digest> digests(static_cast<size_t>(channels));
        uint32_t noise = 12345u;
        int index = 0;
        for (int round = 0; round < 3; ++round) {
            for (int32 frames : kBlockLengths) {
                // Every input channel carries noise; only the first may reach the output.
                for (int32 c = 0; c < channels; ++c)
                    for (int32 i = 0; i < frames; ++i) {
                        noise = noise * 1664525u + 1013904223u;
                        block.audio.input(c)[i] = static_cast<float>(static_cast<int32_t>(noise)) * 0x1p-31f;
                    }
                // X sweeps from the right-hand front towards the back and returns.
                const double x = 0.5 + 0.45 * ((index % 7) - 3) / 3.0;
                block.addChange(kX, 0, x);
                EXPECT_EQ(block.run(*plugin->processor(), frames), kResultOk);
                block.clear();
                for (int32 c = 0; c < channels; ++c)
                    for (int32 i = 0; i < frames; ++i)
                        digests[static_cast<size_t>(c)].add(block.audio.output(c)[i]);
                ++index;
            }
        }
        plugin->setProcessing(false);
        plugin->setActive(false);
        std::vector<uint64_t> values;
        for (const Digest& d : digests)
            values.push_back(d.value);
        return values;
    }
};

// The digests as a table row to paste below when the sound changes on purpose.
std::string row(const std::vector<uint64_t>& values)
{
    std::string text = "{";
    for (uint64_t v : values) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%s0x%016llxull", text.size() > 1 ? ", " : "",
                      static_cast<unsigned long long>(v));
        text += hex;
    }
    return text + "}";
}

}  // namespace

TEST_F(ReferenceOutput, EveryOrderGivesTheCheckedInBits)
{
    // 0xe425bdb9d8ab19a5 is the digest of exact zeros (+0) throughout: the channels without a
    // gain on the horizontal plane (ACN 2, 5, 7, 10, 12, 14).
    const struct {
        SpeakerArrangement arrangement;
        std::vector<uint64_t> digests;
    } cases[] = {
        {SpeakerArr::kAmbi1stOrderACN,
         {0x77cf8fb9f338c0bcull, 0xf378e813bc30b99eull, 0xe425bdb9d8ab19a5ull, 0xa31e5bdf9d13a3f4ull}},
        {SpeakerArr::kAmbi2cdOrderACN,
         {0xcd3c40d365c5ec08ull, 0xa9c62f696ccc44f4ull, 0xe425bdb9d8ab19a5ull, 0x7f82535b0a36ec90ull,
          0xa64c9996289ff851ull, 0xe425bdb9d8ab19a5ull, 0x6f608a3e95e1d964ull, 0xe425bdb9d8ab19a5ull,
          0x8fd67fafb5c0ae82ull}},
        {SpeakerArr::kAmbi3rdOrderACN,
         {0x11a5edbef92d7dbdull, 0xe2a0121021b7aacaull, 0xe425bdb9d8ab19a5ull, 0x34f03607511322d7ull,
          0xd50fcb362bdfc55dull, 0xe425bdb9d8ab19a5ull, 0x0eacfc8fd85b937full, 0xe425bdb9d8ab19a5ull,
          0x53f7961c64cc52fcull, 0x10ee7d4521a9b7f5ull, 0xe425bdb9d8ab19a5ull, 0x9c9e58757bbd4756ull,
          0xe425bdb9d8ab19a5ull, 0x6ae2f9c20c8a8c56ull, 0xe425bdb9d8ab19a5ull, 0x0f1fd228f4ffb586ull}},
    };
    for (const auto& c : cases) {
        plugin = makeInstance();
        const std::vector<uint64_t> digests = encode(c.arrangement);
        EXPECT_EQ(digests, c.digests) << SpeakerArr::getChannelCount(c.arrangement)
                                      << " channels; now: " << row(digests);
    }
}

// The monitor's filters and convolver in-process: the partitioned convolution equals a direct
// convolution of the same filters in blocks of every size, a new bank is cross-faded linearly over
// kFadePartitions partitions with the whole history of the input, and HRTF sets are refused with a
// reason when they are missing, no plain file, unusable or damaged so that libmysofa would read
// them for ever (a fixture found by the fuzzer); a set the user chooses replaces the one playing
// only when it can be used, and the status says what happened.
#include "BinauralConvolver.h"
#include "MonitorCore.h"
#include "FilterSet.h"
#include "SofaProbe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace VelmoraMonitor;

namespace {

// Third-order filters of `length` taps, different for every channel and ear, lagging kFilterDelay.
DecodingFilters randomFilters(int length, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> tap(-0.5f, 0.5f);
    DecodingFilters filters;
    filters.order = 3;
    filters.sampleRate = 48000.0;
    filters.delay = kFilterDelay;
    // Only the sectoral channels are given taps; the other entries of filters.filters stay as
    // constructed, so whoever reads these filters has to go by kSectoralAcn, as directConvolution
    // does.
    for (int acn : kSectoralAcn)
        for (auto& ear : filters.filters[static_cast<size_t>(acn)]) {
            ear.resize(static_cast<size_t>(length));
            for (float& t : ear)
                t = tap(random);
        }
    return filters;
}

// One channel for each sectoral slot, in the order of kSectoralAcn and not by ACN number: slot s
// goes with the filters of channel kSectoralAcn[s].
std::vector<std::vector<float>> randomInput(int frames, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<std::vector<float>> input(kSectoralChannels, std::vector<float>(static_cast<size_t>(frames)));
    for (auto& channel : input)
        for (float& s : channel)
            s = sample(random);
    return input;
}

// The ears of a direct convolution, lagging the convolver's latency.
std::vector<std::vector<double>> directConvolution(const DecodingFilters& filters,
                                                   const std::vector<std::vector<float>>& input)
{
    const size_t frames = input[0].size();
    std::vector<std::vector<double>> ears(2, std::vector<double>(frames, 0.0));
    for (int ear = 0; ear < 2; ++ear)
        for (int slot = 0; slot < kSectoralChannels; ++slot) {
            const auto& h = filters.filters[static_cast<size_t>(kSectoralAcn[slot])][static_cast<size_t>(ear)];
            // Starting at the latency leaves the first kLatency frames at zero and keeps the
            // unsigned n - kLatency from wrapping. The bound on k does the same at the start of
            // the input, before which there is silence.
            for (size_t n = BinauralConvolver::kLatency; n < frames; ++n)
                for (size_t k = 0; k < h.size() && k <= n - BinauralConvolver::kLatency; ++k)
                    ears[ear][n] += static_cast<double>(h[k]) * input[slot][n - BinauralConvolver::kLatency - k];
        }
    return ears;
}

// Feeds the whole input through in blocks whose sizes cycle through `blocks`, the last one cut to
// what is left: with {63, 1, 200} and 3000 frames, eleven rounds make 2904, then come 63 and 1,
// and a last block of 32. At least one size must be positive, or the loop would never end.
std::vector<std::vector<float>> convolve(BinauralConvolver& convolver, const std::vector<std::vector<float>>& input,
                                         const std::vector<int>& blocks, const FilterBank* switchTo = nullptr,
                                         int switchAt = -1)
{
    const int frames = static_cast<int>(input[0].size());
    std::vector<std::vector<float>> ears(2, std::vector<float>(static_cast<size_t>(frames)));
    size_t next = 0;
    for (int done = 0; done < frames;) {
        // A request can fall only between blocks, so it goes out before the first block that
        // starts at or after switchAt. Clearing switchTo keeps it to a single request.
        if (switchTo && done >= switchAt) {
            convolver.request(switchTo);
            switchTo = nullptr;
        }
        const int n = std::min(blocks[next++ % blocks.size()], frames - done);
        const float* slots[kSectoralChannels];
        for (int s = 0; s < kSectoralChannels; ++s)
            slots[s] = input[static_cast<size_t>(s)].data() + done;
        convolver.process(slots, ears[0].data() + done, ears[1].data() + done, n);
        done += n;
    }
    return ears;
}

std::string fixture(const char* name) { return std::string(VELMORA_SOFA_FIXTURES) + "/" + name; }

}  // namespace

TEST(BinauralConvolver, EqualsADirectConvolutionInBlocksOfEverySize)
{
    // The lengths sit around the partition edges: with partitions of 64 taps, they are a lone tap,
    // one full partition, one tap into a second, and 700 taps that reach into an eleventh.
    for (int length : {1, 64, 65, 700}) {
        const DecodingFilters filters = randomFilters(length, static_cast<uint32_t>(length));
        const FilterBank bank(filters);
        const auto input = randomInput(3000, 5);
        const auto expected = directConvolution(filters, input);
        for (const std::vector<int>& blocks : {std::vector<int>{1}, {64}, {63, 1, 200}, {3000}}) {
            // A fresh convolver for each pattern of blocks, so that no history of the run before
            // enters the comparison.
            BinauralConvolver convolver;
            convolver.reset(&bank);
            const auto ears = convolve(convolver, input, blocks);
            double worst = 0.0;
            for (int ear = 0; ear < 2; ++ear)
                for (size_t n = 0; n < ears[0].size(); ++n)
                    worst = std::max(worst, std::fabs(ears[ear][n] - expected[ear][n]));
            // The reference is summed in double precision; the bound leaves room for the
            // convolver's single-precision output.
            EXPECT_LT(worst, 2e-4) << length << " taps, blocks of " << blocks[0];
        }
    }
}

// The expected output is mixed from two reference runs. onB has played bank B since frame 0, so
// its share holds B applied to input from before the switch as well; a bank that began with an
// empty history would miss that part for as long as its 500 taps reach back.
TEST(BinauralConvolver, ANewBankFadesInLinearlyWithTheWholeHistory)
{
    const DecodingFilters a = randomFilters(300, 1), b = randomFilters(500, 2);
    const FilterBank bankA(a), bankB(b);
    const auto input = randomInput(6000, 9);
    BinauralConvolver onA, onB, switched;
    onA.reset(&bankA);
    onB.reset(&bankB);
    switched.reset(&bankA);
    const auto earsA = convolve(onA, input, {100});
    const auto earsB = convolve(onB, input, {100});
    // Asked for at the block that starts at 2000; the bank changes at the end of the partition
    // being gathered (input 1984 to 2047), whose output, heard from 2048 on, is the first faded.
    const auto ears = convolve(switched, input, {100}, &bankB, 2000);
    const int fadeStart = 2048;
    const int fadeLength = BinauralConvolver::kFadePartitions * kPartition;
    for (int ear = 0; ear < 2; ++ear) {
        for (int n = 0; n < 6000; ++n) {
            double g = 0.0;
            if (n >= fadeStart + fadeLength)
                g = 1.0;
            else if (n >= fadeStart)
                g = static_cast<double>(n - fadeStart + 1) / fadeLength;
            const double expected = g * earsB[ear][n] + (1.0 - g) * earsA[ear][n];
            ASSERT_NEAR(ears[ear][n], expected, 1e-4) << "ear " << ear << " at " << n;
        }
    }
    // Once the fade is over the old bank must be let go; as long as the convolver still references
    // a bank, its owner has to keep it alive.
    EXPECT_TRUE(switched.settledOn(&bankB));
    EXPECT_FALSE(switched.references(&bankA));
}

TEST(FilterSet, SetsThatCannotBeUsedAreRefusedWithTheirReason)
{
    // mkfifo fails if the path exists, so the process ID keeps test programs running side by side
    // apart.
    const std::string fifo = "/tmp/velmora-monitor-test-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    // The FIFO must be turned away without opening it for plain reading, which would block until a
    // writer came, and none does here. The text expected for elevated.sofa is its own name, so
    // that case checks the refusal and not its wording.
    for (const Case& c : {Case{"/nonexistent/head.sofa", "no such file"}, Case{fifo, "not a file"},
                          Case{"/tmp", "not a file"}, Case{fixture("elevated.sofa"), "elevated.sofa"}}) {
        try {
            buildFilterSet(c.path, 48000.0);
            ADD_FAILURE() << c.path << " was taken";
        } catch (const UnusableSet& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
        }
    }
    // The checks in the loop are non-fatal, so a failed case still leads here and the FIFO is
    // removed.
    unlink(fifo.c_str());
}

TEST(FilterSet, AUsableSetGivesEveryOrderWithAndWithoutTheEqualiser)
{
    const auto set = buildFilterSet(fixture("ring.sofa"), 48000.0);
    for (int order = 1; order <= kMaxOrder; ++order) {
        EXPECT_EQ(set->bank(order, true).order(), order);
        EXPECT_EQ(set->bank(order, false).order(), order);
        // The - 1 makes this "at least as many": the equaliser may lengthen the filters, but equal
        // partition counts pass too.
        EXPECT_GT(set->bank(order, true).partitions(), set->bank(order, false).partitions() - 1);
    }
    // Built once: a second asking shares the banks.
    EXPECT_EQ(buildFilterSet(fixture("ring.sofa"), 48000.0)->banks, set->banks);
    // The same file at another sample rate must get banks of its own, not those made for 48000 Hz.
    EXPECT_NE(buildFilterSet(fixture("ring.sofa"), 44100.0)->banks, set->banks);
}

TEST(SofaProbe, AFileTheReaderWouldReadForEverIsRefusedInTime)
{
    const auto start = std::chrono::steady_clock::now();
    try {
        probeSofaFile(VELMORA_MONITOR_FIXTURES "/endless-read.sofa", 1.0);
        ADD_FAILURE() << "the damaged file was taken";
    } catch (const UnusableSet& error) {
        EXPECT_NE(std::string(error.what()).find("damaged"), std::string::npos) << error.what();
    }
    // The probe is given 1 second and the check allows 3, which leaves room for a slow machine yet
    // still catches a read that goes on. The steady clock is not moved by changes of the system
    // time.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
    // A good file passes.
    EXPECT_NO_THROW(probeSofaFile(fixture("ring.sofa"), 5.0));
}

TEST(MonitorCore, ASetTheUserChoosesPlaysOnlyWhenItCanBeUsed)
{
    MonitorCore core;
    ResetInfo reset;
    reset.sampleRate = 48000.0;
    core.reset(reset);
    EXPECT_EQ(core.hrtfPath(), "");
    EXPECT_NE(core.hrtfStatus().find("(default)"), std::string::npos) << core.hrtfStatus();

    core.requestHrtfSet(fixture("elevated.sofa"));
    // The set is loaded apart from the request, so path and status are read only after the loader
    // is done; read earlier, they could still describe the state before it.
    core.waitForHrtfLoader();
    EXPECT_EQ(core.hrtfPath(), "") << "the state still names the set that plays";
    EXPECT_NE(core.hrtfStatus().find("cannot use it"), std::string::npos) << core.hrtfStatus();
    EXPECT_NE(core.hrtfStatus().find("keeping default.sofa"), std::string::npos) << core.hrtfStatus();

    core.requestHrtfSet(fixture("ring.sofa"));
    core.waitForHrtfLoader();
    EXPECT_EQ(core.hrtfPath(), fixture("ring.sofa"));
    // Compared whole, so nothing of the earlier refusal may linger. The status shows the bare file
    // name, while hrtfPath keeps the full path.
    EXPECT_EQ(core.hrtfStatus(), "ring.sofa");
}

// Damaged copies of the KEMAR set (cut short, bytes overwritten in its header and its data) are
// each either read as a set or refused with one line, never a crash, a read beyond a buffer or a
// NaN filter; a set that is read designs finite filters with both decoders. Runs in the
// sanitizer build like every test, where a fault inside libmysofa's reader shows.
#include "HeadphoneDecoder.h"
#include "HrtfSet.h"
#include "RenderError.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

using namespace VelmoraRender;

class CorruptSofa : public RenderFixture {};

TEST_F(CorruptSofa, DamagedCopiesOfTheDefaultSetAreReadOrRefusedCleanly)
{
    std::ifstream in(kDefaultHrtfSet, std::ios::binary);
    const std::vector<char> original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(original.size(), 100000u);

    std::vector<std::vector<char>> copies;
    for (std::size_t cut : {std::size_t{0}, std::size_t{512}, std::size_t{20000}, original.size() / 2,
                            original.size() - 1000})
        copies.emplace_back(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(cut));
    // Two damages found by hand: the first makes libmysofa's reader give up after allocating (its
    // leak, which the suppression covers), the second has a source-position table shorter than
    // the measurements, which libmysofa's lookup would read beyond.
    const std::vector<std::vector<std::pair<std::size_t, unsigned char>>> known = {
        {{1228, 44}, {2289, 123}, {2373, 48}, {10611, 77}, {11982, 29}, {12937, 24}, {14209, 214}, {16627, 109}},
        {{5290, 220}, {6414, 182}, {10437, 47}, {11074, 234}, {11112, 215}, {11991, 9}, {14432, 9}, {16895, 206}},
    };
    for (const auto& damage : known) {
        std::vector<char> copy = original;
        for (const auto& [at, value] : damage)
            copy[at] = static_cast<char>(value);
        copies.push_back(copy);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 24; ++i) {
        std::vector<char> copy = original;
        // The header and the tables that locate the data lie in the first 20 KB.
        const std::size_t span = i % 3 == 2 ? copy.size() : 20000;
        for (int b = 0; b < 8; ++b)
            copy[random() % span] = static_cast<char>(random());
        copies.push_back(copy);
    }
    int refused = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const std::string file = path("copy-" + std::to_string(i) + ".sofa");
        std::ofstream(file, std::ios::binary).write(copies[i].data(), static_cast<std::streamsize>(copies[i].size()));
        try {
            const HrtfSet set(file);
            for (const HeadphoneDecoder decoder : {HeadphoneDecoder::magls, HeadphoneDecoder::ring}) {
                HeadphoneDesign design;
                design.decoder = decoder;
                design.order = 1;
                try {
                    const HeadphoneFilters filters = designHeadphoneFilters(set, design);
                    for (const auto& channel : filters.filters)
                        for (const std::vector<float>& filter : channel)
                            for (float s : filter)
                                ASSERT_TRUE(std::isfinite(s)) << "copy " << i;
                } catch (const RenderError& e) {
                    EXPECT_EQ(e.code(), ExitCode::badHrtf);
                }
            }
        } catch (const RenderError& e) {
            ++refused;
            EXPECT_EQ(e.code(), ExitCode::badHrtf) << "copy " << i;
            const std::string message = e.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_EQ(message.rfind("HRTF set " + file + ": ", 0), 0u) << message;
        }
    }
    EXPECT_GE(refused, 5);
}

// A damaged copy of a small set on which libmysofa's reader loops for ever (found by fuzz-sofa):
// refused once the read's deadline has passed, and the next set reads as usual.
TEST_F(CorruptSofa, ASetWhoseReadNeverEndsIsRefusedInTime)
{
    HrtfSet::setReadDeadline(300);
    const std::string looping = std::string(VELMORA_RENDER_FIXTURES) + "/looping.sofa";
    try {
        const HrtfSet set(looping);
        ADD_FAILURE() << "the looping set was read";
    } catch (const RenderError& e) {
        EXPECT_EQ(e.code(), ExitCode::badHrtf);
        EXPECT_EQ(std::string(e.what()),
                  "HRTF set " + looping + ": libmysofa did not finish reading it in 0.3 s (the file is damaged)");
    }
    HrtfSet::setReadDeadline(HrtfSet::kReadDeadlineMilliseconds);
    EXPECT_GT(HrtfSet(kDefaultHrtfSet).measurements(), 700);
}

// The direction map and its picture: the decoded energy peaks where the source is, in the
// right time columns, and the PNG shows it there with the requested path drawn over it.
#include "AmbisonicCoefficients.h"
#include "CircularHarmonics.h"
#include "DirectionMap.h"
#include "DirectionPlot.h"
#include "RenderFixture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace VelmoraRender;

namespace {

constexpr double kPi = 3.14159265358979323846;

int loudestRow(const std::vector<double>& energies, int column)
{
    const auto first = energies.begin() + static_cast<std::ptrdiff_t>(column) * kMapAzimuths;
    return static_cast<int>(std::max_element(first, first + kMapAzimuths) - first);
}

// Brightness (0..765) of a pixel of an RGB24 surface.
int brightness(cairo_surface_t* image, double x, double y)
{
    const unsigned char* row = cairo_image_surface_get_data(image) +
                               static_cast<int>(y) * cairo_image_surface_get_stride(image);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(x)];
    return static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
}

}  // namespace

// The decoder's harmonics are the encoder's gains for a source on the circle.
TEST(CircularHarmonics, AreTheEncoderCoefficientsOfAPointOnTheCircle)
{
    for (int degrees = -180; degrees < 180; degrees += 15) {
        const double az = degrees * kPi / 180.0;
        double gains[16];
        AmbisonicCoefficients::compute(8.0 * std::cos(az), 8.0 * std::sin(az), gains);
        for (int acn = 0; acn < 16; ++acn)
            EXPECT_NEAR(circularHarmonic(acn, az), gains[acn], 1e-12) << "azimuth " << degrees << " channel " << acn;
    }
}

TEST(DirectionMap, EnergyPeaksAtTheSourceAzimuthInEachTimeColumn)
{
    for (int order = 1; order <= 3; ++order) {
        // First half of the frames at 0 degrees, second half at -90 (right).
        const int frames = 4000;
        const std::vector<float> signal = noise(frames, 11);
        Channels acn(channelCountForOrder(order), std::vector<float>(frames));
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channelCountForOrder(order); ++c)
                acn[c][i] = static_cast<float>(circularHarmonic(c, i < frames / 2 ? 0.0 : -kPi / 2.0) * signal[i]);
        DirectionMap map(order, frames, 40);
        for (int done = 0; done < frames; done += 300) {  // blocks that straddle the columns
            std::vector<const float*> at;
            for (const auto& channel : acn)
                at.push_back(channel.data() + done);
            map.add(at.data(), std::min(300, frames - done));
        }
        ASSERT_EQ(map.columns(), 40);
        const std::vector<double> energies = map.energies();
        for (int column = 0; column < 40; ++column)
            EXPECT_EQ(DirectionMap::azimuthOfRow(loudestRow(energies, column)), column < 20 ? 0 : -90)
                << "order " << order << " column " << column;
    }
}

TEST_F(RenderFixture, PlotIsAPngOfTheFixedSizeShowingTheSourceAndItsPath)
{
    writeAudio("in.wav", {noise(24000, 12)});
    const CommandResult result = run({path("in.wav"), "-o", path("out.wav"), "--x", "0", "--y", "4", "--plot", path("map.png"), "-q"});
    ASSERT_EQ(result.code, 0) << result.err;

    const std::vector<std::uint8_t> png = readBytes("map.png");
    ASSERT_GT(png.size(), 24u);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    auto bigEndian = [&](std::size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(bigEndian(16), PlotGeometry::kWidth);
    EXPECT_EQ(bigEndian(20), PlotGeometry::kHeight);

    cairo_surface_t* image = cairo_image_surface_create_from_png(path("map.png").c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const double x = PlotGeometry::xOfTime(0.25, 0.5);
    // The dashed path runs along 90 degrees (white where a dash is); the map is bright beside the
    // source and dark opposite it.
    int onPath = 0;
    for (int dx = 0; dx < 12; ++dx)
        onPath = std::max(onPath, brightness(image, x + dx, PlotGeometry::yOfAzimuth(90.0)));
    EXPECT_GT(onPath, 750);
    EXPECT_GT(brightness(image, x, PlotGeometry::yOfAzimuth(75.0)), 500);
    EXPECT_LT(brightness(image, x, PlotGeometry::yOfAzimuth(-90.0)), 100);
    cairo_surface_destroy(image);
}

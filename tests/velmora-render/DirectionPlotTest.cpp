// The direction map and its picture: the decoded energy peaks where the source is, in the
// right time columns, and the PNG shows it there with the requested path drawn over it.
#include "AmbisonicCoefficients.h"
#include "CircularHarmonics.h"
#include "DirectionMap.h"
#include "DirectionPlot.h"
#include "MathConstants.h"
#include "RenderFixture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace VelmoraRender;

namespace {

using Velmora::kPi;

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
    // The legend's swatch under the time axis: the map's dark with the path's white dashes on it.
    const double swatchMiddle = PlotGeometry::kLegendTop + PlotGeometry::kLegendSwatchHeight / 2.0;
    EXPECT_LT(brightness(image, PlotGeometry::kMapLeft + 1, PlotGeometry::kLegendTop + 1), 30);
    int dash = 0;
    for (int dx = 0; dx < PlotGeometry::kLegendSwatchWidth; ++dx)
        dash = std::max(dash, brightness(image, PlotGeometry::kMapLeft + dx, swatchMiddle));
    EXPECT_GT(dash, 750);
    cairo_surface_destroy(image);
}

// A loud moment beside a quiet one 40 dB below it: each column is scaled to its own loudest
// direction, so the quiet one shows its direction as brightly; a silent stretch stays dark.
TEST_F(RenderFixture, PlotScalesEachTimeColumnToItsOwnLoudestDirection)
{
    const int third = 16000;
    std::vector<float> input = noise(3 * third, 13);
    for (int i = third; i < 3 * third; ++i)
        input[i] = i < 2 * third ? input[i] * 0.01f : 0.0f;
    writeAudio("in.wav", {input});
    // Left (+90) for the loud third, right (-90) from then on.
    writeText("path.csv", "0,0,4\n0.3333,0,4\n0.3334,0,-4\n");
    const CommandResult result =
        run({path("in.wav"), "-o", path("out.wav"), "--path", path("path.csv"), "--plot", path("map.png"), "-q"});
    ASSERT_EQ(result.code, 0) << result.err;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path("map.png").c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const double total = 1.0;
    const struct {
        const char* name;
        double seconds;
        double bright, dark;  // azimuths; the bright one 15 degrees off the path, clear of its dashes
    } cases[] = {
        {"loud, left", 0.17, 75.0, -90.0},
        {"40 dB quieter, right", 0.5, -75.0, 90.0},
    };
    for (const auto& c : cases) {
        const double x = PlotGeometry::xOfTime(c.seconds, total);
        EXPECT_GT(brightness(image, x, PlotGeometry::yOfAzimuth(c.bright)), 500) << c.name;
        EXPECT_LT(brightness(image, x, PlotGeometry::yOfAzimuth(c.dark)), 100) << c.name;
    }
    for (double azimuth : {-75.0, 0.0, 75.0, 179.0})
        EXPECT_LT(brightness(image, PlotGeometry::xOfTime(0.83, total), PlotGeometry::yOfAzimuth(azimuth)), 100)
            << "silence at " << azimuth;
    cairo_surface_destroy(image);
}

TEST(PlotLegend, NamesThePathOrInASceneEverySourceInItsColour)
{
    const PositionPath path = PositionPath::fixed({0.0, 4.0});
    const struct {
        const char* name;
        std::vector<PlotPath> paths;
        std::vector<std::string> texts;
        std::vector<bool> drawn;
    } cases[] = {
        {"one source with a path", {{path, "requested path"}}, {"requested path"}, {true}},
        {"one source that keeps the plug-in's position", {{PositionPath{}, "requested path"}}, {}, {}},
        {"a scene",
         {{path, "source 1: voice.wav"}, {PositionPath{}, "source 2: pad.wav"}, {path, "source 3: drums.flac"}},
         {"source 1: voice.wav", "source 2: pad.wav (no path given)", "source 3: drums.flac"},
         {true, false, true}},
    };
    for (const auto& c : cases) {
        PlotContent content;
        content.paths = c.paths;
        const std::vector<LegendEntry> legend = plotLegend(content);
        ASSERT_EQ(legend.size(), c.texts.size()) << c.name;
        for (std::size_t i = 0; i < legend.size(); ++i) {
            EXPECT_EQ(legend[i].text, c.texts[i]) << c.name;
            EXPECT_EQ(legend[i].drawn, c.drawn[i]) << c.name;
            const PlotColour expected = pathColour(i);
            EXPECT_EQ(std::make_tuple(legend[i].colour.r, legend[i].colour.g, legend[i].colour.b),
                      std::make_tuple(expected.r, expected.g, expected.b))
                << c.name;
        }
    }
    const PlotColour first = pathColour(0), second = pathColour(1);
    EXPECT_NE(std::make_tuple(first.r, first.g, first.b), std::make_tuple(second.r, second.g, second.b));
}

// Source paths: keyframe interpolation and the keyframe file format, orbits, and the projection
// of far points onto the encoder's circle.
#include "KeyframeFile.h"
#include "PositionPath.h"
#include "RenderError.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace VelmoraRender;

namespace {

// Parses from memory; "path.csv" is only the label that the expected error messages begin with,
// and no such file is opened.
std::vector<Keyframe> parse(const std::string& text)
{
    std::istringstream in(text);
    return parseKeyframes(in, "path.csv");
}

}  // namespace

TEST(KeyframePath, InterpolatesLinearlyHoldsAtBothEndsAndJumpsAtRepeatedTimes)
{
    // The two keys at 3.0 make the jump: the stretch before it heads for (2, -4), while at(3.0)
    // itself already gives the later key, (4, 4). At 1.5, a quarter of the way from 1 to 3, the
    // result is (0.5, -1).
    const PositionPath path = PositionPath::keyframes(
        {{1.0, {0.0, 0.0}}, {3.0, {2.0, -4.0}}, {3.0, {4.0, 4.0}}, {5.0, {4.0, 0.0}}});
    const struct {
        double t, x, y;
    } cases[] = {
        {-2.0, 0.0, 0.0}, {1.0, 0.0, 0.0},  {1.5, 0.5, -1.0}, {2.5, 1.5, -3.0},
        {3.0, 4.0, 4.0},  {4.0, 4.0, 2.0}, {5.0, 4.0, 0.0},  {99.0, 4.0, 0.0},
    };
    for (const auto& c : cases) {
        const Position p = path.at(c.t);
        EXPECT_DOUBLE_EQ(p.x, c.x) << "t = " << c.t;
        EXPECT_DOUBLE_EQ(p.y, c.y) << "t = " << c.t;
    }
}

TEST(KeyframeFile, ReadsKeysWithHeaderCommentsBlankLinesSpacesAndCrLf)
{
    // Line endings are mixed on purpose, and the second key combines padded fields, an exponent, a
    // plus sign and a trailing comment.
    const std::vector<Keyframe> keys = parse("seconds,x,y\r\n# start in front\n\n0, 4, 0\r\n 2.5 ,-1e0,+3  # left\n");
    // Fatal, because the checks below index keys[1].
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_DOUBLE_EQ(keys[1].seconds, 2.5);
    EXPECT_DOUBLE_EQ(keys[1].position.x, -1.0);
    EXPECT_DOUBLE_EQ(keys[1].position.y, 3.0);
}

TEST(KeyframeFile, RejectsBadLinesAndKeysOutOfOrderNamingTheLine)
{
    const struct {
        const char* text;
        ExitCode code;
        const char* message;
    } cases[] = {
        {"0,1,2\n1,2\n", ExitCode::badKeyframes, "path.csv:2: expected seconds,x,y but found \"1,2\""},
        {"0,1,2,3\n", ExitCode::badKeyframes, "path.csv:1: expected"},
        {"0,1,2,\n", ExitCode::badKeyframes, "path.csv:1: expected"},
        {"# c\n0,one,2\n", ExitCode::badKeyframes, "path.csv:2: expected"},
        {"0,nan,2\n", ExitCode::badKeyframes, "path.csv:1: expected"},
        {"0,1e999,2\n", ExitCode::badKeyframes, "path.csv:1: expected"},
        {"0;1;2\n", ExitCode::badKeyframes, "path.csv:1: expected"},
        {"seconds,x,y\nseconds,x,y\n", ExitCode::badKeyframes, "path.csv:2: expected"},
        {"# nothing\n\n", ExitCode::badKeyframes, "path.csv: no keyframes"},
        {"0,1,2\n2,0,0\n1.5,0,0\n", ExitCode::keyframesOutOfOrder,
         "path.csv:3: time 1.5 s comes before the previous key at 2 s"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.text);
            // Reached only if parse returns; it records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RenderError& e) {
            EXPECT_EQ(e.code(), c.code) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(OrbitPath, TurnsLeftFromTheFrontOncePerPeriodAndRightWhenNegative)
{
    const PositionPath left = PositionPath::orbit(8.0, 3.0);
    const PositionPath right = PositionPath::orbit(-8.0, 3.0);
    // With a period of 8 s, t = 2 is a quarter turn, from (3, 0) to (0, 3), and positive y is
    // left. t = 10 repeats it one turn later, and 1e6 + 2 after 125000 whole turns, where lost
    // phase precision would show. The negative period mirrors y alone.
    const struct {
        double t, x, y;
    } cases[] = {{0.0, 3.0, 0.0}, {2.0, 0.0, 3.0}, {4.0, -3.0, 0.0}, {6.0, 0.0, -3.0}, {10.0, 0.0, 3.0},
                 {1e6 + 2.0, 0.0, 3.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(left.at(c.t).x, c.x, 1e-9) << "t = " << c.t;
        EXPECT_NEAR(left.at(c.t).y, c.y, 1e-9) << "t = " << c.t;
        EXPECT_NEAR(right.at(c.t).x, c.x, 1e-9) << "t = " << c.t;
        EXPECT_NEAR(right.at(c.t).y, -c.y, 1e-9) << "t = " << c.t;
    }
    EXPECT_NEAR(azimuthDegrees(left.at(1.0)), 45.0, 1e-9);
}

TEST(EncoderCircle, MovesOnlyFartherPointsOntoTheCircleKeepingTheirDirection)
{
    // The circle's radius is 4: (3, -4) lies 5 away and is scaled by 4/5 to (2.4, -3.2). A point
    // exactly on the circle stays put, and so does the origin, which has no direction to keep.
    const struct {
        Position in, out;
    } cases[] = {{{8.0, 0.0}, {4.0, 0.0}}, {{3.0, -4.0}, {2.4, -3.2}}, {{4.0, 0.0}, {4.0, 0.0}},
                 {{-1.0, 2.0}, {-1.0, 2.0}}, {{0.0, 0.0}, {0.0, 0.0}}};
    for (const auto& c : cases) {
        const Position p = limitToEncoderCircle(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-12) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 1e-12) << c.in.x << ", " << c.in.y;
    }
}

// A UTF-8 byte-order mark before the first line is not part of it, header or key; anywhere else
// it is a bad line.
TEST(KeyframeFile, SkipsAByteOrderMarkBeforeTheFirstLine)
{
    // The literals are split after \xBF because a hex escape takes in every hex digit that
    // follows, so the key's leading 0 would become part of it.
    for (const char* text : {"\xEF\xBB\xBF" "0,1,1\n2,2,2\n", "\xEF\xBB\xBF" "seconds,x,y\n0,1,1\n2,2,2\n"}) {
        const std::vector<Keyframe> keys = parse(text);
        ASSERT_EQ(keys.size(), 2u) << text;
        EXPECT_DOUBLE_EQ(keys[0].position.x, 1.0);
    }
    EXPECT_THROW(parse("0,1,1\n\xEF\xBB\xBF" "2,2,2\n"), RenderError);
}

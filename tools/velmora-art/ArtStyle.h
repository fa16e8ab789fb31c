// The look the art program shares between its images: colours and the geometry that the UI
// description's layout relies on (pad and knob sizes, the pad's handle travel). Every length is in
// the editor's units at 100 %; the double-resolution files are drawn with twice as many pixels to
// the unit. Plain constants; any thread.
#pragma once

namespace velmora::art {

struct Colour {
    double red, green, blue, alpha;
};

// Hex RGB, fully opaque or with the given alpha.
constexpr Colour rgb(unsigned hex, double alpha = 1.0)
{
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

namespace palette {
constexpr Colour kPadBackground = rgb(0x171a1f);
constexpr Colour kPadInside = rgb(0x1e232a);
constexpr Colour kRing = rgb(0x3b434e);
constexpr Colour kOuterRing = rgb(0x7d8896);
constexpr Colour kAxis = rgb(0x2f3640);
constexpr Colour kLabel = rgb(0xaab4c0);
constexpr Colour kRingLabel = rgb(0x6f7a88);
constexpr Colour kDistanceLabel = rgb(0x95a0ad);
constexpr Colour kHead = rgb(0x8d98a6);
constexpr Colour kHeadOutline = rgb(0x0f1114);
constexpr Colour kKnobTrack = rgb(0x343a43);
constexpr Colour kAccent = rgb(0x4fd1c5);
constexpr Colour kKnobBodyLight = rgb(0x5b636e);
constexpr Colour kKnobBodyDark = rgb(0x2a2e34);
constexpr Colour kKnobRim = rgb(0x15171a);
constexpr Colour kPointer = rgb(0xf2f4f7);
// A secondary control: a grey arc and a dimmer pointer.
constexpr Colour kSecondaryArc = rgb(0x7d8896);
constexpr Colour kSecondaryPointer = rgb(0xb4bcc6);
constexpr Colour kBypassOff = rgb(0x8a939e);
constexpr Colour kBypassOn = rgb(0xffb347);
} // namespace palette

namespace geometry {
// The XY pad: a square view whose handle (a dot of kPadHandleDiameter) travels over the pad less
// half a handle at each side, so the travel square is the -4..4 m square and the 4 m circle
// touches its sides.
constexpr double kPadSize = 320;
constexpr double kPadHandleDiameter = 20;
constexpr double kPadTravel = kPadSize - kPadHandleDiameter;
constexpr double kPadMetre = kPadTravel / 8;
constexpr int kPadRings = 4;

// Knob strips: square frames from the lowest value to the highest.
constexpr double kKnobSize = 56;
constexpr int kKnobFrames = 101;
// The knob's travel, in degrees clockwise from the right (cairo's sense, y down): from lower left
// over the top to lower right.
constexpr double kKnobStartDegrees = 135;
constexpr double kKnobSweepDegrees = 270;

// The bypass button's icon.
constexpr double kBypassIconSize = 18;
} // namespace geometry

} // namespace velmora::art

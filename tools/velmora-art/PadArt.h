// The XY pad's background: a top view of the listener. The head sits at the centre facing front
// (+X) upwards with left (+Y) to the left; rings every metre out to the 4 m circle, which touches
// the handle's travel square; front, back, left and right written inside the 4 m circle and the
// rings' distances below the axis to the right. The lettering stays clear of where the handle sits
// at the four compass points on the 4 m circle and of the 4 m circle itself; the inner rings and
// the axes leave a gap around each label, so nothing runs through a letter. Any thread.
#pragma once

#include "ArtImage.h"

#include <string>
#include <vector>

namespace velmora::art {

// One label of the pad, in the pad's units (0..320, y down).
struct PadLabel {
    std::string text;
    double left, top;  // the top-left corner of its cap height
    double capHeight;
    bool distance;     // a ring's distance (drawn dimmer) rather than a direction
    double width() const;
    // The area its strokes cover (their half width included), left, top, right, bottom.
    double inkLeft() const;
    double inkTop() const;
    double inkRight() const;
    double inkBottom() const;
};

// The pad's lettering, directions first.
std::vector<PadLabel> padLettering();

// What drawPad draws: everything, or only the lines (rings, circle, ticks, axes, head) or only
// the lettering, so that a test can see how the two meet.
enum class PadLayers { everything, lines, lettering };

void drawPad(cairo_t* cr, PadLayers layers = PadLayers::everything);

ArtImage padBackground();

} // namespace velmora::art

// The knob filmstrips: kKnobFrames square frames stacked from top (lowest value) to bottom
// (highest), each a dark round body with a pointer and an arc that shows the value on a track.
// A mirrored strip turns anticlockwise as the value grows (the Y knob, whose +Y is to the left,
// as on the pad); a secondary one is drawn dimmer, for a control that matters less (NFC).
// Any thread.
#pragma once

#include "ArtImage.h"

namespace velmora::art {

enum class KnobKind {
    // The value arc grows from the top of the travel to either side (X and Y, -4..4 m).
    bipolar,
    // The value arc grows from the start of the travel (NFC, 0..4 m).
    unipolar,
};

struct KnobLook {
    bool mirrored{false};
    bool secondary{false};
};

ArtImage knobStrip(const std::string& stem, KnobKind kind, KnobLook look = {});

// Draws one frame of a knob of the given size at (0, 0) for a value in 0..1.
void drawKnob(cairo_t* cr, double size, double value, KnobKind kind, KnobLook look = {});

} // namespace velmora::art

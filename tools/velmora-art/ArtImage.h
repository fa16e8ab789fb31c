// One image of the art: a file stem, its size in the editor's units and how to draw it in those
// units. Written twice: stem.png with one pixel to the unit and stem#2x.png with two, the second
// drawn afresh at that resolution (not scaled up). The PNG bytes depend only on the drawing, so
// writing again gives the same files. Any thread; one image at a time per cairo context.
#pragma once

#include <functional>
#include <string>
#include <vector>

using cairo_t = struct _cairo;

namespace velmora::art {

struct ArtImage {
    std::string stem;
    double width;
    double height;
    // Draws into a transparent context whose user space is the editor's units.
    std::function<void(cairo_t*)> draw;
};

// Every image the editor uses.
std::vector<ArtImage> editorArt();

// Writes folder/stem.png and folder/stem#2x.png; false (with error set) when cairo cannot draw or
// a file cannot be written. written receives the file names.
bool writeArtImage(const ArtImage& image, const std::string& folder, std::vector<std::string>& written,
                   std::string& error);

} // namespace velmora::art

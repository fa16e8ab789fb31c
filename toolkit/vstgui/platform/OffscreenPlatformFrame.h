// OffscreenPlatformFrame: the platform frame without a window. The frame draws into an image
// (a FrameImage) of the frame's pixel size; mouse and key events are injected by calls (in window
// pixels, so the frame's zoom applies as it would to a real window), and the image can be read
// pixel by pixel or written as a PNG file. The CFrame that opened it owns it. UI thread only.
#pragma once

#include "../base/CColor.h"
#include "FrameImage.h"
#include "IPlatformFrame.h"

#include <string>
#include <vector>

namespace VSTGUI {

class CFrame;

class OffscreenPlatformFrame : public IPlatformFrame {
public:
    OffscreenPlatformFrame(IPlatformFrameCallback* frame, const CRect& size);
    ~OffscreenPlatformFrame() override = default;
    OffscreenPlatformFrame(const OffscreenPlatformFrame&) = delete;
    OffscreenPlatformFrame& operator=(const OffscreenPlatformFrame&) = delete;

    // The offscreen platform frame of an open frame, or null.
    static OffscreenPlatformFrame* of(const CFrame* frame);

    // IPlatformFrame
    PlatformType getPlatformType() const override { return kDefaultNative; }
    bool getSize(CRect& size) const override;
    bool setSize(const CRect& size) override;
    bool invalidRect(const CRect& pixelRect) override;
    void idle() override { render(); }
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentMouseButtons(CButtonState& buttons) const override;
    // No window is made: the tooltip is only kept, for tests to read.
    bool showTooltip(const CPoint& pointer, const std::string& text, const TooltipStyle& style) override;
    void hideTooltip() override { tooltipShown = false; }

    bool isTooltipShown() const { return tooltipShown; }
    // The text and pointer of the tooltip shown last.
    const std::string& getTooltipText() const { return tooltipText; }
    const CPoint& getTooltipPointer() const { return tooltipPointer; }
    const TooltipStyle& getTooltipStyle() const { return tooltipStyle; }

    // Draws what was invalidated since the last render; renderAll redraws everything.
    void render() { image.render(); }
    void renderAll() { image.renderAll(); }
    // The areas waiting to be drawn, in window pixels.
    const std::vector<CRect>& getInvalidRects() const { return image.getInvalidRects(); }
    void clearInvalidRects() { image.clearInvalidRects(); }

    // Injected input, in window pixels.
    CMouseEventResult mouseDown(const CPoint& where, const CButtonState& buttons = kLButton);
    CMouseEventResult mouseMoved(const CPoint& where, const CButtonState& buttons = kLButton);
    CMouseEventResult mouseUp(const CPoint& where, const CButtonState& buttons = kLButton);
    CMouseEventResult mouseExited();
    bool mouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance, const CButtonState& buttons = 0);
    int32_t keyDown(const VstKeyCode& key);
    int32_t keyUp(const VstKeyCode& key);
    // Presses and releases one key, as typing it does.
    int32_t typeKey(const VstKeyCode& key);
    void activate(bool state);

    // The image.
    int32_t getWidth() const { return image.getWidth(); }
    int32_t getHeight() const { return image.getHeight(); }
    CColor getPixel(int32_t x, int32_t y) const { return image.getPixel(x, y); }
    bool writePNG(const std::string& path) const { return image.writePNG(path); }
    cairo_surface_t* getSurface() const { return image.getSurface(); }

private:
    IPlatformFrameCallback* frame;
    FrameImage image;
    CPoint mousePosition;
    CButtonState mouseButtons;
    std::string tooltipText;
    CPoint tooltipPointer;
    TooltipStyle tooltipStyle;
    bool tooltipShown{false};
};

} // namespace VSTGUI

// Chooses the platform frame for CFrame::open: without a parent window the windowless frame;
// with one, a child window of it on X11 (the native window system here, so kDefaultNative means
// X11 too), served by the current run loop. Other window types are not supported.
#include "CurrentRunLoop.h"
#include "IPlatformFrame.h"
#include "OffscreenPlatformFrame.h"
#include "x11/X11PlatformFrame.h"

#include <cstdint>

namespace VSTGUI {

IPlatformFrame* createPlatformFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                    PlatformType type, IPlatformFrameConfig* /*config*/)
{
    if (!frame)
        return nullptr;
    if (!parent)
        return new OffscreenPlatformFrame(frame, size);
    if (type != kX11EmbedWindowID && type != kDefaultNative)
        return nullptr;
    // The host passes the X window id itself as the pointer.
    const auto window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parent));
    return X11PlatformFrame::createChild(frame, size, window, getCurrentRunLoop());
}

} // namespace VSTGUI

// Chooses the platform frame for CFrame::open. Only the windowless frame exists so far; a frame
// asked to embed in a host window answers null (not supported) until a window system is added.
#include "IPlatformFrame.h"
#include "OffscreenPlatformFrame.h"

namespace VSTGUI {

IPlatformFrame* createPlatformFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                    PlatformType /*type*/, IPlatformFrameConfig* /*config*/)
{
    if (!frame)
        return nullptr;
    if (!parent)
        return new OffscreenPlatformFrame(frame, size);
    return nullptr;
}

} // namespace VSTGUI

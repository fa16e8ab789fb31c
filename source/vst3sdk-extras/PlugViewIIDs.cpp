// The interface IDs of the SDK's view interfaces (IPlugView and the Linux run-loop interfaces
// beside it). The subset declares them but defines them nowhere, and its own edit controller
// refers to IPlugView's. Compiled into the SDK library itself, since the SDK's objects need them.
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace Steinberg {

DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
DEF_CLASS_IID(IPlugViewContentScaleSupport)

namespace Linux {
DEF_CLASS_IID(IEventHandler)
DEF_CLASS_IID(ITimerHandler)
DEF_CLASS_IID(IRunLoop)
}  // namespace Linux

}  // namespace Steinberg

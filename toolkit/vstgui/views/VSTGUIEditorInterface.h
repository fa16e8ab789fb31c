// VSTGUIEditorInterface: what a frame knows of the editor that owns it: the frame itself and the
// knob mode (how knobs turn under the mouse). Not owned by the frame; UI thread.
#pragma once

#include <cstdint>

namespace VSTGUI {

class CFrame;

enum CKnobMode : int32_t {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual CFrame* getFrame() const { return frame; }
    virtual int32_t getKnobMode() const { return kCircularMode; }

protected:
    CFrame* frame{nullptr};
};

} // namespace VSTGUI

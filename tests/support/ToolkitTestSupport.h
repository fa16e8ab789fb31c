// Helpers shared by the toolkit's tests: a frame opened offscreen at a zoom, a listener that
// records what controls tell it, a run loop that records registrations, PNG images made on the fly (solid colours and multi-frame
// strips), and a scratch folder. Test code only; UI thread.
#pragma once

#include "vstgui/vstgui.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace VSTGUI {
// Readable failure messages for the toolkit's values.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CColor& c, std::ostream* os)
{
    *os << "rgba(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha) << ")";
}
} // namespace VSTGUI

namespace VSTGUI::testing {

// A frame of width x height (frame coordinates) shown at zoom, open on an offscreen platform.
struct OffscreenEditor {
    OffscreenEditor(CCoord width, CCoord height, double zoom = 1.0, VSTGUIEditorInterface* editor = nullptr);
    ~OffscreenEditor();
    OffscreenEditor(const OffscreenEditor&) = delete;
    OffscreenEditor& operator=(const OffscreenEditor&) = delete;

    // Adds view (taking over its reference) and answers it.
    template <class T>
    T* add(T* view)
    {
        frame->addView(view);
        return view;
    }
    // Mouse gestures at frame coordinates (scaled to window pixels by the zoom).
    CMouseEventResult down(CPoint where, CButtonState buttons = kLButton);
    CMouseEventResult move(CPoint where, CButtonState buttons = kLButton);
    CMouseEventResult up(CPoint where, CButtonState buttons = kLButton);
    void click(CPoint where, CButtonState buttons = kLButton);
    void drag(CPoint from, CPoint to, CButtonState buttons = kLButton);
    int32_t key(unsigned char virt, int32_t character = 0, unsigned char modifier = 0);
    void type(const std::string& text);
    // Redraws everything and answers the pixel at frame coordinates (the centre of its area).
    CColor pixelAt(CPoint where);

    double zoom;
    CFrame* frame;
    OffscreenPlatformFrame* screen;
};

// A control value as the logs write it (%g).
std::string formatValue(float value);

// Records listener calls as "valueChanged 0.5", "beginEdit", "endEdit", "tagWillChange 3", ...
class RecordingListener : public IControlListener {
public:
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;

    std::vector<std::string> events;
    std::vector<float> values;
};

class FixedKnobModeEditor : public VSTGUIEditorInterface {
public:
    explicit FixedKnobModeEditor(int32_t mode) : mode(mode) {}
    int32_t getKnobMode() const override { return mode; }

private:
    int32_t mode;
};

// A run loop that only records: the test fires its timers and descriptor handlers by hand, as a
// host's loop would call them.
class RecordingRunLoop : public IRunLoop {
public:
    bool registerEventHandler(int fd, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

    // Calls every registered handler once (a copy of the list: handlers may unregister).
    void fireTimers();
    void fireEvents();

    std::vector<std::pair<IEventHandler*, int>> eventHandlers;
    std::vector<std::pair<ITimerHandler*, uint64_t>> timers;
};

// Sets the current run loop for a scope and puts the toolkit's own back after it.
struct CurrentRunLoopScope {
    explicit CurrentRunLoopScope(IRunLoop* loop) { setCurrentRunLoop(loop); }
    ~CurrentRunLoopScope() { setCurrentRunLoop(nullptr); }
    CurrentRunLoopScope(const CurrentRunLoopScope&) = delete;
    CurrentRunLoopScope& operator=(const CurrentRunLoopScope&) = delete;
};

// Runs the toolkit's own loop until done() holds or timeoutMs have passed; answers done().
bool runOwnLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A fresh folder under the system's temporary folder, removed with its files at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return folder; }
    std::string file(const std::string& name) const { return folder + "/" + name; }
    void write(const std::string& name, const std::string& content) const;

private:
    std::string folder;
};

// PNG files: one colour, or frames of frameHeight stacked vertically, frame i in colours[i].
bool writeSolidPng(const std::string& path, int width, int height, const CColor& color);
bool writeStripPng(const std::string& path, int width, int frameHeight, const std::vector<CColor>& colours);
// A distinct, easily told apart colour for frame i.
CColor frameColour(int index);

std::string readFile(const std::string& path);

} // namespace VSTGUI::testing

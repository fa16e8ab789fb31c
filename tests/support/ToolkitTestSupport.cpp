// Helpers shared by the toolkit's tests; see ToolkitTestSupport.h.
#include "ToolkitTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace VSTGUI::testing {

namespace {
// Starts the toolkit before the first test and ends it after the last, as a plug-in module does.
class ToolkitEnvironment : public ::testing::Environment {
public:
    void SetUp() override { VSTGUI::init(nullptr); }
    void TearDown() override { VSTGUI::exit(); }
};
// Must be registered before RUN_ALL_TESTS, which initialising a namespace-scope constant ensures.
// GoogleTest takes ownership and deletes the object, hence the bare new.
[[maybe_unused]] ::testing::Environment* const toolkitEnvironment =
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
} // namespace

// The frame is sized in window pixels, so 200 x 100 at zoom 1.5 opens at 300 x 150. The transform
// set below lets views keep their unscaled coordinates.
OffscreenEditor::OffscreenEditor(CCoord width, CCoord height, double zoomFactor, VSTGUIEditorInterface* editor)
    : zoom(zoomFactor), frame(new CFrame(CRect(0, 0, width * zoomFactor, height * zoomFactor), editor))
{
    frame->open(nullptr);
    frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
    screen = OffscreenPlatformFrame::of(frame);
}

// Only the frame's reference is given up; screen is a borrowed pointer and is not released
// separately.
OffscreenEditor::~OffscreenEditor() { frame->forget(); }

CMouseEventResult OffscreenEditor::down(CPoint where, CButtonState buttons)
{
    return screen->mouseDown(CPoint(where.x * zoom, where.y * zoom), buttons);
}

CMouseEventResult OffscreenEditor::move(CPoint where, CButtonState buttons)
{
    return screen->mouseMoved(CPoint(where.x * zoom, where.y * zoom), buttons);
}

CMouseEventResult OffscreenEditor::up(CPoint where, CButtonState buttons)
{
    return screen->mouseUp(CPoint(where.x * zoom, where.y * zoom), buttons);
}

void OffscreenEditor::click(CPoint where, CButtonState buttons)
{
    down(where, buttons);
    up(where, buttons);
}

// The stop at the midpoint gives the view two moves with the button held: from (0, 0) to (10, 20)
// it sees (5, 10), then (10, 20).
void OffscreenEditor::drag(CPoint from, CPoint to, CButtonState buttons)
{
    down(from, buttons);
    move(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), buttons);
    move(to, buttons);
    up(to, buttons);
}

int32_t OffscreenEditor::key(unsigned char virt, int32_t character, unsigned char modifier)
{
    VstKeyCode code;
    code.virt = virt;
    code.character = character;
    code.modifier = modifier;
    return screen->typeKey(code);
}

void OffscreenEditor::type(const std::string& text)
{
    // Bytes are taken as unsigned so that those above 127 don't turn negative. Each byte becomes
    // its own key press, so a multi-byte UTF-8 character arrives as several.
    for (unsigned char c : text)
        key(0, c);
}

CColor OffscreenEditor::pixelAt(CPoint where)
{
    screen->renderAll();
    // Adding 0.5 before scaling aims at the middle of the enlarged pixel: (3, 4) at zoom 2 reads
    // (7, 9), and at zoom 1 it reads (3, 4) itself.
    return screen->getPixel(static_cast<int32_t>(std::floor((where.x + 0.5) * zoom)),
                            static_cast<int32_t>(std::floor((where.y + 0.5) * zoom)));
}

std::string formatValue(float value)
{
    char text[32];
    // Six significant digits without trailing zeros: 0.5 gives "0.5" and 1.0 gives "1". Even a
    // value with sign and exponent stays far below 32 characters.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void RecordingListener::valueChanged(CControl* control)
{
    events.push_back("valueChanged " + formatValue(control->getValue()));
    // Kept unformatted as well, since the text in events is rounded to six digits.
    values.push_back(control->getValue());
}

void RecordingListener::controlBeginEdit(CControl*) { events.emplace_back("beginEdit"); }
void RecordingListener::controlEndEdit(CControl*) { events.emplace_back("endEdit"); }
void RecordingListener::controlTagWillChange(CControl* control)
{
    events.push_back("tagWillChange " + std::to_string(control->getTag()));
}
void RecordingListener::controlTagDidChange(CControl* control)
{
    events.push_back("tagDidChange " + std::to_string(control->getTag()));
}

bool RecordingRunLoop::registerEventHandler(int fd, IEventHandler* handler)
{
    // Nothing checks for duplicates: a handler registered twice has two entries, and unregistering
    // it removes both.
    eventHandlers.emplace_back(handler, fd);
    return true;
}

bool RecordingRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    const auto before = eventHandlers.size();
    eventHandlers.erase(std::remove_if(eventHandlers.begin(), eventHandlers.end(),
                                       [handler](const auto& entry) { return entry.first == handler; }),
                        eventHandlers.end());
    // The size differs only if at least one entry went, so an unknown handler answers false.
    return before != eventHandlers.size();
}

bool RecordingRunLoop::registerTimer(uint64_t intervalMs, ITimerHandler* handler)
{
    timers.emplace_back(handler, intervalMs);
    return true;
}

bool RecordingRunLoop::unregisterTimer(ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [handler](const auto& entry) { return entry.first == handler; }),
                 timers.end());
    return before != timers.size();
}

void RecordingRunLoop::fireTimers()
{
    const auto now = timers;
    // An entry is looked up again in the live list before its call, so a handler that an earlier
    // one unregistered in this pass is skipped. One registered during the pass waits for the next.
    // Intervals play no part.
    for (const auto& entry : now)
        if (std::find(timers.begin(), timers.end(), entry) != timers.end())
            entry.first->onTimer();
}

void RecordingRunLoop::fireEvents()
{
    // Same scheme as fireTimers(). The handler gets its recorded descriptor whether or not
    // anything is ready on it.
    const auto now = eventHandlers;
    for (const auto& entry : now)
        if (std::find(eventHandlers.begin(), eventHandlers.end(), entry) != eventHandlers.end())
            entry.first->onEvent(entry.second);
}

bool runOwnLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        // Rounded down to whole milliseconds, so a remainder below one millisecond already counts
        // as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return done();
        // The value passed is capped at 50, so done() is asked again regularly: with 120 ms left
        // it is 50, with 30 ms left it is 30. If the loop answers false, waiting ends early with
        // whatever done() says then.
        if (!getOwnRunLoop()->runOnce(static_cast<int>(std::min<long>(left.count(), 50))))
            return done();
    }
    return true;
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the X characters in place, so it needs a writable string. If it fails,
    // folder stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-toolkit-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        folder = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, remove_all reports failure instead of throwing out of the destructor.
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& content) const
{
    // The temporary stream is closed at the end of this statement, so the content can be read back
    // as soon as write() returns.
    std::ofstream(file(name), std::ios::binary) << content;
}

bool writeStripPng(const std::string& path, int width, int frameHeight, const std::vector<CColor>& colours)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, frameHeight * static_cast<int>(colours.size()));
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < colours.size(); ++i) {
        const CColor& c = colours[i];
        // The surface starts fully transparent, so a translucent colour keeps its own alpha. With
        // frameHeight 10, colour 1 fills rows 10 to 19.
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
        cairo_rectangle(cr, 0, static_cast<double>(i) * frameHeight, width, frameHeight);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // A cairo surface keeps its error state, so a failed creation also shows up here as false.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool writeSolidPng(const std::string& path, int width, int height, const CColor& color)
{
    return writeStripPng(path, width, height, {color});
}

CColor frameColour(int index)
{
    // Frame 3 is (30, 225, 128). Up to index 25, which gives (250, 5, 128), neither channel wraps
    // round.
    return CColor(static_cast<uint8_t>(10 * index), static_cast<uint8_t>(255 - 10 * index), 128);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened contributes no characters, so the result is an empty string
    // rather than an error.
    out << in.rdbuf();
    return out.str();
}

} // namespace VSTGUI::testing

// Helpers of the toolkit's X11 tests; see X11TestSupport.h.
#include "X11TestSupport.h"

#include <cairo.h>

#include <cmath>

namespace VSTGUI::testing {

// Opens one template twice, in a window under a parent made for the test and offscreen, so that
// pixels and control values of the two can be compared. Only the windowed copy reports to the
// logging controller. Input is aimed with onScreen() and followed by settle() before results are
// read; the two pixel readers return the images to compare.
void LoggingController::valueChanged(CControl* control)
{
    log.push_back(std::to_string(control->getTag()) + " valueChanged " + formatValue(control->getValue()));
}
void LoggingController::controlBeginEdit(CControl* control) { log.push_back(std::to_string(control->getTag()) + " beginEdit"); }
void LoggingController::controlEndEdit(CControl* control) { log.push_back(std::to_string(control->getTag()) + " endEdit"); }

namespace {
CFrame* frameWithTemplate(UIDescription* description, const std::string& name, IController* controller, double zoom,
                          void* parent)
{
    auto view = SharedPointer<CView>::adopt(description->createView(name, controller));
    EXPECT_TRUE(view) << "template " << name;
    const CRect size = view ? view->getViewSize() : CRect(0, 0, 10, 10);
    auto* frame = new CFrame(CRect(0, 0, std::ceil(size.getWidth() * zoom), std::ceil(size.getHeight() * zoom)), nullptr);
    EXPECT_TRUE(frame->open(parent, parent ? kX11EmbedWindowID : kDefaultNative));
    frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
    if (view) {
        // addView() takes over a reference while the shared pointer drops its own at the end of
        // this function; this extra one keeps the view alive for the frame.
        view->remember();
        frame->addView(view);
    }
    return frame;
}
} // namespace

EmbeddedEditor::EmbeddedEditor(TestDisplay& testDisplay, double zoomFactor, int16_t x, int16_t y,
                               const std::string& templateName)
    : display(testDisplay),
      zoom(zoomFactor),
      description(makeOwned<UIDescription>(CResourceDescription(VELMORA_TOOLKIT_FIXTURES "/editor.uidesc")))
{
    EXPECT_TRUE(description->parse());
    // Opened first because the parent window takes its size from it.
    reference = frameWithTemplate(description, templateName, nullptr, zoom, nullptr);
    const CRect size = reference->getViewSize();
    parent = display.createParent(x, y, static_cast<uint16_t>(size.getWidth()), static_cast<uint16_t>(size.getHeight()));
    frame = frameWithTemplate(description, templateName, &controller, zoom, reinterpret_cast<void*>(uintptr_t(parent)));
    window = X11PlatformFrame::of(frame);
    settle();
}

EmbeddedEditor::~EmbeddedEditor()
{
    // The frames go before the parent, as destroying an X window also destroys the windows inside
    // it.
    frame->forget();
    reference->forget();
    display.destroy(parent);
}

CPoint EmbeddedEditor::onScreen(CPoint where) const
{
    // With the parent at (100, 100) and a zoom of 1.5, (150, 100) becomes (325, 250).
    const CRect area = display.rootRect(parent);
    return CPoint(area.left + where.x * zoom, area.top + where.y * zoom);
}

void EmbeddedEditor::settle() const
{
    if (window)
        window->synchronize();
}

std::vector<uint32_t> EmbeddedEditor::windowPixels() const
{
    const CRect size = frame->getViewSize();
    return display.image(window ? window->getWindow() : parent, 0, 0, static_cast<uint16_t>(size.getWidth()),
                         static_cast<uint16_t>(size.getHeight()));
}

std::vector<uint32_t> EmbeddedEditor::referencePixels()
{
    OffscreenPlatformFrame* screen = OffscreenPlatformFrame::of(reference);
    screen->renderAll();
    cairo_surface_t* surface = screen->getSurface();
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < screen->getHeight(); ++y) {
        // The stride is in bytes and may exceed width * 4, so each row is found through it on the
        // byte pointer.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        // The mask drops the alpha byte: 0xff102030 is kept as 0x102030.
        for (int x = 0; x < screen->getWidth(); ++x)
            pixels.push_back(row[x] & 0xffffff);
    }
    return pixels;
}

void EmbeddedEditorTest::SetUp()
{
    X11TestCase::SetUp();
    // A skip or fatal failure inside the base's SetUp() only ends that call, so this one has to
    // check before it uses the display.
    if (IsSkipped() || HasFatalFailure())
        return;
    editor = std::make_unique<EmbeddedEditor>(display, kZoom);
    ASSERT_NE(editor->window, nullptr);
    display.moveTo(CPoint(5, 5));
    editor->settle();
}

} // namespace VSTGUI::testing

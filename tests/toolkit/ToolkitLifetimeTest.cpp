// init and exit inside a process that draws with cairo and fontconfig itself, as a host does:
// the toolkit's exit leaves their state alone, so the host's drawing goes on as before.
#include "ToolkitTestSupport.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

// The host's own text drawing: a context of its own, a font through fontconfig.
bool hostDrawsText(cairo_t* cr)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 2, 14);
    cairo_show_text(cr, "host");
    cairo_surface_flush(cairo_get_target(cr));
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

TEST(ToolkitLifetime, ExitLeavesTheProcessesCairoAndFontconfigAlone)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    cairo_t* host = cairo_create(surface);
    ASSERT_TRUE(hostDrawsText(host));
    FcConfig* config = FcConfigGetCurrent();
    ASSERT_NE(config, nullptr);
    FcConfigReference(config);

    {
        testing::OffscreenEditor editor(60, 20);
        auto* label = editor.add(new CTextLabel(CRect(0, 0, 60, 20), "editor"));
        label->setFontColor(kWhiteCColor);
        editor.screen->renderAll();
        editor.frame->close();
    }
    VSTGUI::exit();
    EXPECT_FALSE(isInitialized());

    EXPECT_EQ(FcConfigGetCurrent(), config) << "the process's fontconfig configuration is still the current one";
    EXPECT_TRUE(hostDrawsText(host)) << "the host's cairo context and fonts still work";
    FcConfigDestroy(config);
    cairo_destroy(host);
    cairo_surface_destroy(surface);
    VSTGUI::init(nullptr);
}

} // namespace
} // namespace VSTGUI

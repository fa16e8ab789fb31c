// The editor of a bundle that lacks its UI description, as a Linux host meets it: attaching
// fails, the host hears so (and keeps its own editor), the user reads why, and nothing is left on
// the host's window or run loop.
#include "BundleEditorFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Steinberg;
using ::testing::HasSubstr;

namespace {

using EditorWithoutItsDescription = BundleEditorTest;

TEST_F(EditorWithoutItsDescription, AttachingFailsAndSaysWhy)
{
    ::testing::internal::CaptureStderr();
    const tresult attached = attach();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(attached, kResultFalse);
    EXPECT_THAT(said, HasSubstr("the editor cannot be opened"));
    EXPECT_THAT(said, HasSubstr("PluginGUI.uidesc"));
    EXPECT_THAT(said, HasSubstr("cannot be read"));
    EXPECT_TRUE(parentIsEmpty(parent));
    EXPECT_EQ(frame.eventHandlerCount() + frame.timerCount(), 0u) << "nothing left on the host's run loop";
    EXPECT_TRUE(frame.resizes.empty());
    ViewRect size(1, 1, 1, 1);
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 0);
    EXPECT_EQ(view->removed(), kResultTrue);
}

} // namespace

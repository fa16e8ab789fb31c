// Reference counting, shared pointers and who owns what in a view tree. The sanitizer build
// reports any leak or double release these paths would cause.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

// Counts its own destruction.
class TrackedView : public CView {
public:
    // The counter belongs to the test and must outlive the view, whose destructor writes to it. It
    // is added to, not set, so several views can share one counter and a double deletion would
    // show as well.
    explicit TrackedView(int* destroyed) : CView(CRect(0, 0, 10, 10)), destroyed(destroyed) {}
    ~TrackedView() override { ++*destroyed; }

private:
    int* destroyed;
};

// A controller without a reference count: whoever owns it can only delete it, which is what the
// counter records.
class TrackedController : public IController {
public:
    explicit TrackedController(int* destroyed) : destroyed(destroyed) {}
    ~TrackedController() override { ++*destroyed; }
    void valueChanged(CControl*) override {}

private:
    int* destroyed;
};

// A controller that also has a reference count, so its owner has to give up a reference instead of
// deleting it.
class SharedController : public CBaseObject, public IController {
public:
    void valueChanged(CControl*) override {}
};

TEST(BaseObject, CountStartsAtOneAndForgetDeletesAtZero)
{
    int destroyed = 0;
    auto* view = new TrackedView(&destroyed);
    EXPECT_EQ(view->getNbReference(), 1);
    view->remember();
    EXPECT_EQ(view->getNbReference(), 2);
    view->forget();
    EXPECT_EQ(destroyed, 0);
    view->forget();
    EXPECT_EQ(destroyed, 1);
}

TEST(BaseObject, SharedPointerHoldsOneReference)
{
    int destroyed = 0;
    // The creation reference stays with this raw pointer throughout, so each count below is one
    // plus the number of shared pointers holding the view, and the view survives the inner scope.
    auto* view = new TrackedView(&destroyed);
    {
        SharedPointer<CView> a(view);
        EXPECT_EQ(view->getNbReference(), 2);
        SharedPointer<CView> b = a;
        EXPECT_EQ(view->getNbReference(), 3);
        SharedPointer<CView> c = std::move(b);
        EXPECT_EQ(view->getNbReference(), 3) << "a move transfers, it does not add";
        EXPECT_EQ(b.get(), nullptr);
        // Assigning null gives up the reference that c took from b, so the count falls from 3 to
        // 2.
        c = nullptr;
        EXPECT_EQ(view->getNbReference(), 2);
        SharedPointer<CView>& same = a;
        a = same; // self-assignment keeps the reference
        EXPECT_EQ(view->getNbReference(), 2);
    }
    EXPECT_EQ(view->getNbReference(), 1);
    view->forget();
    EXPECT_EQ(destroyed, 1);

    // adopt takes over the creation reference.
    { auto owned = SharedPointer<CView>::adopt(new TrackedView(&destroyed)); }
    // Had adopt added a reference of its own, the view would have outlived the scope and the count
    // would still be 1.
    EXPECT_EQ(destroyed, 2);
}

TEST(BaseObject, ContainerOwnsItsChildren)
{
    int destroyed = 0;
    auto* container = new CViewContainer(CRect(0, 0, 100, 100));
    auto* kept = new TrackedView(&destroyed);
    container->addView(new TrackedView(&destroyed));
    container->addView(kept);
    container->addView(new TrackedView(&destroyed));
    EXPECT_EQ(container->getNbViews(), 3u);
    // The refused call must leave the reference count as it was, as the exact destruction counts
    // below depend on it.
    EXPECT_FALSE(container->addView(kept)) << "a view has one parent";

    // The view now has two references, the container's and this one. removeView with true gives up
    // the container's, so the test can still look at the view afterwards.
    kept->remember();
    EXPECT_TRUE(container->removeView(kept, true));
    EXPECT_EQ(destroyed, 0) << "our extra reference keeps it";
    EXPECT_EQ(kept->getParentView(), nullptr);
    // A failed removal releases nothing: the last reference is still ours to give up on the next
    // line.
    EXPECT_FALSE(container->removeView(kept)) << "not a child any more";
    kept->forget();
    EXPECT_EQ(destroyed, 1);

    container->forget();
    // Only two views were left in the container, which with the removed one makes three.
    EXPECT_EQ(destroyed, 3) << "the container releases its children";
}

TEST(BaseObject, RemoveWithoutForgetHandsTheReferenceBack)
{
    int destroyed = 0;
    SharedPointer<CViewContainer> container = makeOwned<CViewContainer>(CRect(0, 0, 10, 10));
    auto* view = new TrackedView(&destroyed);
    // addView takes over the creation reference without adding one. After removal with false the
    // count is therefore 1 and the caller must call forget, or the view leaks.
    container->addView(view);
    container->removeView(view, false);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(view->getNbReference(), 1);
    view->forget();
    EXPECT_EQ(destroyed, 1);
}

TEST(BaseObject, FrameReleasesViewsOnCloseAndWhenReleased)
{
    int destroyed = 0;
    // Neither an editor nor a system window is needed for this: the frame is made without the one
    // and opened with null for the other.
    auto* frame = new CFrame(CRect(0, 0, 50, 50), nullptr);
    ASSERT_TRUE(frame->open(nullptr));
    auto* inner = new CViewContainer(CRect(0, 0, 20, 20));
    inner->addView(new TrackedView(&destroyed));
    frame->addView(inner);
    frame->addView(new TrackedView(&destroyed));
    // Closing releases the whole tree, including the view nested inside the inner container. It
    // does not use up the creation reference of the frame, which can still be queried and given
    // views.
    frame->close();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(frame->isOpen());
    frame->addView(new TrackedView(&destroyed));
    // A view added after close is released with the frame itself, without a second open or close.
    frame->forget();
    EXPECT_EQ(destroyed, 3);
}

TEST(BaseObject, ViewOwnsItsSubController)
{
    int destroyed = 0;
    auto* container = new CViewContainer(CRect(0, 0, 10, 10));
    container->setSubController(new TrackedController(&destroyed));
    // Setting a second controller deletes the first at once, so the counter is 1 while the
    // container is still alive; the second goes with the container.
    container->setSubController(new TrackedController(&destroyed));
    EXPECT_EQ(destroyed, 1) << "a replaced sub-controller is deleted";
    container->forget();
    EXPECT_EQ(destroyed, 2);

    // A sub-controller that is a shared object is released, not deleted behind a holder's back.
    auto* shared = new SharedController();
    // One reference is for the test and one for the view. setSubController takes its reference
    // over without adding to the count, so the view's end brings it from 2 to 1, and the last
    // forget deletes the object.
    shared->remember();
    auto* other = new CViewContainer(CRect(0, 0, 10, 10));
    other->setSubController(shared);
    other->forget();
    EXPECT_EQ(shared->getNbReference(), 1);
    shared->forget();
}

} // namespace
} // namespace VSTGUI

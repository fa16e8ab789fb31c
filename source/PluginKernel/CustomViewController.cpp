// CustomViewController; see CustomViewController.h.
#include "CustomViewController.h"

#include <thread>

// Both sides use sequentially consistent operations: either the caller's read of the view comes
// after the GUI cleared it (and sees null), or the GUI's read of the count comes after the
// caller counted itself in (and waits for it).
template <class Call>
void CustomViewController::forward(Call call)
{
    callsInFlight.fetch_add(1);
    if (ICustomView* view = customView.load())
        call(*view);
    callsInFlight.fetch_sub(1);
}

void CustomViewController::updateView()
{
    forward([](ICustomView& view) { view.updateView(); });
}

void CustomViewController::pushDataValue(double data)
{
    forward([data](ICustomView& view) { view.pushDataValue(data); });
}

void CustomViewController::sendMessage(void* data)
{
    forward([data](ICustomView& view) { view.sendMessage(data); });
}

void CustomViewController::setCustomView(ICustomView* view)
{
    customView.store(view);
    while (callsInFlight.load() != 0)
        std::this_thread::yield();
}

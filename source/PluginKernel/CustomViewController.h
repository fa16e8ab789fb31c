// CustomViewController: the stable stand-in for a custom view that the core may keep. It forwards
// each call to whichever view the GUI has registered under its name, and does nothing while none
// is (the editor closed, the view removed), so the core never holds a pointer to a view the GUI
// destroyed. Owned by the GUI connector for the connector's whole life.
//
// Threads: the GUI sets and clears the view on the UI thread; the core may call the three
// forwarding operations from its own thread. The view pointer is atomic, and a caller counts
// itself in while it uses the view: clearing the view waits until calls that began before have
// returned, so the GUI may destroy a view once it has cleared it. Callers never wait.
#pragma once

#include "GUIInterfaces.h"

#include <atomic>

class CustomViewController : public ICustomView {
public:
    explicit CustomViewController(ICustomView* view = nullptr) : customView(view) {}
    virtual ~CustomViewController() = default;
    CustomViewController(const CustomViewController&) = delete;
    CustomViewController& operator=(const CustomViewController&) = delete;

    void updateView() override;
    void pushDataValue(double data) override;
    void sendMessage(void* data) override;

    // UI thread, not from inside a forwarded call. Returns once no call can reach the previous
    // view any more.
    void setCustomView(ICustomView* view);
    ICustomView* getCustomView() const { return customView.load(); }

private:
    template <class Call>
    void forward(Call call);

    std::atomic<ICustomView*> customView;
    std::atomic<int> callsInFlight{0};
};

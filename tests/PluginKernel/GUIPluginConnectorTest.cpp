// GUIPluginConnector and CustomViewController: registrations and their messages to the core, the
// controllers that outlive their views, control changes reaching core, controller and host, and
// reads from the controller; with a recording core and a recording edit controller.
#include "GUIPluginConnector.h"
#include "RecordingEditController.h"
#include "RecordingPlugin.h"
#include "ReservedIDs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Stands in for a view and keeps what its controller forwards. sendMessage stores the raw pointer,
// so a test can check that the same address arrived, not just equal content.
struct CountingView : ICustomView {
    void updateView() override { ++updates; }
    void pushDataValue(double value) override { pushed.push_back(value); }
    void sendMessage(void* data) override { messages.push_back(data); }
    int updates = 0;
    std::vector<double> pushed;
    std::vector<void*> messages;
};

struct ConnectorTest : ::testing::Test {
    ConnectorTest()
    {
        // Normalised 0.5 in the range -4 to 4 is the plain value -4 + 0.5 * 8 = 0, which the read
        // test expects.
        controller.parameters[2] = {0.5, -4.0, 4.0};
        controller.parameters[kScaleGUITag] = {0.8, 0.0, 5.0, 5};
        controller.parameters[kBypassParamID] = {0.0};
    }
    // The connector takes the addresses of the two recorders, so they are declared before it;
    // members die in reverse order, which keeps both alive until the connector is gone.
    RecordingPlugin core;
    RecordingEditController controller;
    GUIPluginConnector connector{&core, &controller};
};

TEST_F(ConnectorTest, ANameKeepsOneControllerThatForwardsToItsCurrentView)
{
    CountingView first, second;
    EXPECT_TRUE(connector.addCustomView("Wave", &first));
    CustomViewController* controller = connector.getCustomViewController("Wave");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(connector.addCustomView("Wave", &second));
    EXPECT_EQ(connector.getCustomViewController("Wave"), controller) << "one controller per name";
    ASSERT_EQ(core.messages.size(), 2u);
    for (const MessageInfo& message : core.messages) {
        EXPECT_EQ(message.message, kCustomViewAdded);
        EXPECT_EQ(message.inData, controller) << "the same controller both times";
        EXPECT_EQ(message.inString, "Wave");
        EXPECT_EQ(message.outData, nullptr);
    }

    // Called on the controller directly, with the pointer the core got in inData; the calls must
    // follow the replacement and land in the second view.
    controller->pushDataValue(0.25);
    controller->updateView();
    int token = 0;
    controller->sendMessage(&token);
    EXPECT_TRUE(first.pushed.empty()) << "replaced";
    EXPECT_EQ(second.pushed, std::vector<double>{0.25});
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(second.messages, std::vector<void*>{&token});

    // Closing detaches the view but keeps the controller object, so a pointer the core stored from
    // an earlier message stays usable and its pushes simply go nowhere.
    EXPECT_TRUE(connector.notifyGUIClosing());
    EXPECT_EQ(core.messages.back().message, kGUIClosing);
    controller->pushDataValue(1.0);
    controller->updateView();
    EXPECT_EQ(second.pushed.size(), 1u) << "after closing nothing reaches the view";
    EXPECT_EQ(connector.getCustomViewController("Wave"), controller) << "the controller outlives the opening";
}

TEST_F(ConnectorTest, RemovingAViewClearsOnlyItsFirstNameAndAnUnknownViewSendsNothing)
{
    CountingView view;
    // Registered as B before A so that registration order and name order differ; clearing A below
    // then shows that the name decides.
    connector.addCustomView("B", &view);
    connector.addCustomView("A", &view);
    core.messages.clear();
    EXPECT_TRUE(connector.removeCustomView(&view));
    EXPECT_EQ(connector.getCustomViewController("A")->getCustomView(), nullptr) << "first in name order";
    EXPECT_EQ(connector.getCustomViewController("B")->getCustomView(), &view);
    ASSERT_EQ(core.messages.size(), 1u);
    EXPECT_EQ(core.messages[0].message, kCustomViewRemoved);
    EXPECT_EQ(core.messages[0].inData, connector.getCustomViewController("A"));
    // The removal message carries no name: the core can tell which view went only by the
    // controller pointer in inData.
    EXPECT_EQ(core.messages[0].inString, "");

    CountingView stranger;
    EXPECT_FALSE(connector.removeCustomView(&stranger));
    EXPECT_EQ(core.messages.size(), 1u);

    // Sub-controllers keep a map of their own with their own codes.
    EXPECT_TRUE(connector.addSubController("Link", &view));
    EXPECT_EQ(core.messages.back().message, kSubControllerAdded);
    EXPECT_EQ(connector.getCustomViewController("Link"), nullptr);
    EXPECT_TRUE(connector.removeSubController(&view));
    EXPECT_EQ(core.messages.back().message, kSubControllerRemoved);
    EXPECT_EQ(connector.getSubController("Link")->getCustomView(), nullptr);
}

TEST_F(ConnectorTest, LifeCycleMessagesCarryTheCoresAnswer)
{
    const std::pair<bool (GUIPluginConnector::*)(), uint32_t> notes[] = {{&GUIPluginConnector::notifyGUIOpened, kGUIOpened},
                                                                         {&GUIPluginConnector::notifyGUITimer, kGUITimer},
                                                                         {&GUIPluginConnector::notifyGUIClosing, kGUIClosing}};
    for (bool answer : {true, false}) {
        // Both answers are tried, so the returned value is shown to come from the core and not to
        // be a constant.
        core.messageAnswer = answer;
        for (const auto& [notify, code] : notes) {
            core.messages.clear();
            EXPECT_EQ((connector.*notify)(), answer) << code;
            ASSERT_EQ(core.messages.size(), 1u);
            EXPECT_EQ(core.messages[0].message, code);
            EXPECT_EQ(core.messages[0].inData, nullptr);
            EXPECT_EQ(core.messages[0].inString, "");
        }
    }
}

TEST_F(ConnectorTest, ControlChangesReachCoreControllerAndHost)
{
    // The two values describe one position: (-2 + 4) / 8 = 0.25. The core gets the plain value,
    // controller and host the normalised one, set before perform.
    connector.setParameterFromGUI(2, -2.0, 0.25);
    ASSERT_EQ(core.guiChanges.size(), 1u);
    EXPECT_EQ(core.guiChanges[0], std::make_pair(int32_t(2), -2.0));
    EXPECT_EQ(controller.log, (std::vector<std::string>{"set 2 0.25", "perform 2 0.25"}));

    // An ID only the controller knows still reaches controller and host.
    controller.log.clear();
    connector.setParameterFromGUI(int32_t(kBypassParamID), 1.0, 1.0);
    EXPECT_EQ(controller.log, (std::vector<std::string>{"set 131072 1", "perform 131072 1"}));

    connector.beginParameterEdit(2);
    connector.endParameterEdit(2);
    EXPECT_EQ(controller.log.back(), "end 2");
    EXPECT_FALSE(connector.filterControlChange(2, 0.5f));
}

TEST_F(ConnectorTest, ReadsComeFromTheController)
{
    EXPECT_DOUBLE_EQ(connector.getParameterNormalized(2), 0.5);
    EXPECT_DOUBLE_EQ(connector.getParameterActual(2), 0.0);
    EXPECT_DOUBLE_EQ(connector.getParameterActual(kScaleGUITag), 4.0) << "\"large\" is list index 4";
    EXPECT_EQ(connector.getParameterNormalized(77), 0.0) << "an ID the controller does not have";
    EXPECT_EQ(connector.getParameterActual(77), 0.0);
}

TEST(GUIPluginConnector, WithoutCoreOrControllerMessagesAnswerFalseAndRegistrationsStillHappen)
{
    GUIPluginConnector alone(nullptr, nullptr);
    CountingView view;
    // False here means that no core answered, not that the registration failed: the controller
    // exists and holds the view.
    EXPECT_FALSE(alone.addCustomView("V", &view));
    ASSERT_NE(alone.getCustomViewController("V"), nullptr);
    EXPECT_EQ(alone.getCustomViewController("V")->getCustomView(), &view);
    EXPECT_FALSE(alone.notifyGUIOpened());
    EXPECT_FALSE(alone.notifyGUITimer());
    EXPECT_FALSE(alone.notifyGUIClosing());
    EXPECT_EQ(alone.getCustomViewController("V")->getCustomView(), &view) << "closing without core changes nothing";
    EXPECT_FALSE(alone.removeCustomView(&view));
    EXPECT_EQ(alone.getCustomViewController("V")->getCustomView(), nullptr);
    // With both pointers null these calls must return without effect, and the reads below answer
    // 0.
    alone.setParameterFromGUI(2, 1.0, 1.0);
    alone.beginParameterEdit(2);
    EXPECT_EQ(alone.getParameterNormalized(2), 0.0);
    EXPECT_EQ(alone.getParameterActual(2), 0.0);
}

// A core thread pushes into a kept controller while the GUI detaches and destroys views: no call
// reaches a view after its detaching returned.
TEST(CustomViewController, ClearingTheViewWaitsForCallsUnderWay)
{
    // The alive flag plays the part of the view's lifetime: a call that comes too late is counted
    // while the object still exists, instead of touching destroyed memory.
    struct GuardedView : ICustomView {
        void updateView() override {}
        void pushDataValue(double) override
        {
            if (!alive.load())
                lateCalls.fetch_add(1);
        }
        void sendMessage(void*) override {}
        std::atomic<bool> alive{true};
        std::atomic<int> lateCalls{0};
    };
    // Shared by both threads, so it is declared before the core thread and outlives it until the
    // join.
    CustomViewController controller;
    std::atomic<bool> stop{false};
    std::thread core([&] {
        while (!stop.load())
            controller.pushDataValue(1.0);
    });
    int late = 0;
    for (int round = 0; round < 2000; ++round) {
        GuardedView view;
        controller.setCustomView(&view);
        // Gives the core thread a chance to be inside the view when the next line detaches it; the
        // many rounds vary the timing.
        std::this_thread::yield();
        // Must not return while a push is still running in the view, since the view is destroyed
        // at the end of this round.
        controller.setCustomView(nullptr);
        view.alive.store(false);
        late += view.lateCalls.load();
    }
    // Set before the join, because the core thread loops until it sees the flag and the join would
    // otherwise never return.
    stop.store(true);
    core.join();
    EXPECT_EQ(late, 0);
}

}  // namespace

// The test host's block containers, which later tests rely on to describe blocks exactly:
// automation points kept in offset order, one queue per parameter, events in order, and fixed
// capacities that refuse instead of growing.
#include "EventList.h"
#include "ParameterChanges.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3Host::EventList;
using VST3Host::ParameterChanges;
using VST3Host::ParameterValueQueue;

TEST(TestHostParameterChanges, KeepPointsInOffsetOrderOnePerOffset)
{
    // Room for three points, filled exactly by the three distinct offsets below.
    ParameterValueQueue queue(3);
    queue.reset(2);
    int32 index = -1;
    EXPECT_EQ(queue.addPoint(256, 0.8, index), kResultTrue);
    EXPECT_EQ(index, 0);
    // The reported index is the place in offset order, not the order of arrival: offset 0 goes in
    // ahead of 256 and pushes it to index 1, which the replacement below then reports.
    EXPECT_EQ(queue.addPoint(0, 0.2, index), kResultTrue);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(queue.addPoint(256, 0.9, index), kResultTrue);  // replaces
    EXPECT_EQ(index, 1);
    EXPECT_EQ(queue.addPoint(100, 0.5, index), kResultTrue);
    // Replacing 256 used no extra room, so it is the fourth distinct offset that is refused, and
    // the stored points stay unchanged.
    EXPECT_EQ(queue.addPoint(300, 0.1, index), kResultFalse);  // full
    ASSERT_EQ(queue.getPointCount(), 3);
    const int32 offsets[] = {0, 100, 256};
    const double values[] = {0.2, 0.5, 0.9};
    for (int32 i = 0; i < 3; ++i) {
        int32 offset = -1;
        ParamValue value = -1.0;
        ASSERT_EQ(queue.getPoint(i, offset, value), kResultTrue);
        EXPECT_EQ(offset, offsets[i]);
        EXPECT_EQ(value, values[i]);
    }
    int32 offset = 0;
    ParamValue value = 0.0;
    EXPECT_EQ(queue.getPoint(3, offset, value), kResultFalse);
    EXPECT_EQ(queue.getPoint(-1, offset, value), kResultFalse);
}

TEST(TestHostParameterChanges, GiveEachParameterOneQueueUpToTheirCapacity)
{
    // The first argument limits the number of parameters. The second change to parameter 2 joins
    // its existing queue, so parameter 6 is the third and finds no room.
    ParameterChanges changes(2, 4);
    EXPECT_TRUE(changes.addChange(2, 0, 0.1));
    EXPECT_TRUE(changes.addChange(3, 0, 0.2));
    EXPECT_TRUE(changes.addChange(2, 10, 0.3));
    EXPECT_FALSE(changes.addChange(6, 0, 0.4));
    ASSERT_EQ(changes.getParameterCount(), 2);
    EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 2u);
    EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 2);
    EXPECT_EQ(changes.getParameterData(1)->getParameterId(), 3u);
    EXPECT_EQ(changes.getParameterData(2), nullptr);

    changes.clear();
    EXPECT_EQ(changes.getParameterCount(), 0);
    // A queue reused after clear() must bring no old points along: it held two for parameter 2 and
    // now has one for parameter 6.
    EXPECT_TRUE(changes.addChange(6, 5, 1.0));
    EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 6u);
    EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 1);
}

TEST(TestHostEventList, KeepsEventsInOrderUpToItsCapacity)
{
    EventList events(2);
    Event event{};
    event.type = Event::kNoteOnEvent;
    // Offsets go in falling on purpose. Unlike automation points, events keep the order in which
    // they were added, so index 1 reads back offset 3.
    for (int32 offset : {10, 3}) {
        event.sampleOffset = offset;
        EXPECT_EQ(events.addEvent(event), kResultTrue);
    }
    EXPECT_EQ(events.addEvent(event), kResultFalse);
    ASSERT_EQ(events.getEventCount(), 2);
    Event read{};
    ASSERT_EQ(events.getEvent(1, read), kResultTrue);
    EXPECT_EQ(read.sampleOffset, 3);
    EXPECT_EQ(events.getEvent(2, read), kResultFalse);
    events.clear();
    EXPECT_EQ(events.getEventCount(), 0);
}

// VSTMIDIEventQueue: the MIDI of one block as the core sees it: events made from changes of the
// MIDI proxy parameters (delivered at the first frame) and the host's note events, each at the
// frame its sample offset names. Owned by the plug-in object; used on the audio thread only.
#pragma once

#include "PluginBase.h"
#include "PluginInterfaces.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <cstdint>
#include <vector>

namespace Steinberg {
namespace Vst {
namespace Korvo {

class VSTMIDIEventQueue : public IMidiEventQueue {
public:
    // Room for this many proxy events per block is reserved up front, so a block never allocates
    // unless it carries more proxy changes than that.
    static constexpr size_t kReservedProxyEvents = 256;

    explicit VSTMIDIEventQueue(PluginBase* core);

    // Start of a block: forgets the last block's proxy events (keeping their storage).
    void clearProxyEvents() { proxyEvents.clear(); }
    void addProxyEvent(const midiEvent& event) { proxyEvents.push_back(event); }
    // The host's events of this block (null when it sent none); delivery restarts at the first.
    void setEventList(IEventList* list);

    uint32_t getEventCount() override;
    bool fireMidiEvents(uint32_t sampleOffset) override;
    uint32_t getNextEventFrame(uint32_t frame) override;

    const std::vector<midiEvent>& getProxyEvents() const { return proxyEvents; }

private:
    bool deliver(const Event& event, uint32_t sampleOffset);
    bool fetchPending();

    PluginBase* core;
    IEventList* eventList = nullptr;
    uint32_t eventIndex = 0;
    int32 eventCount = 0;
    Event pending{};  // the event at eventIndex, once fetched
    bool pendingValid = false;
    std::vector<midiEvent> proxyEvents;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg

// Abstract interfaces between the framework's layers. The host adapter implements them; the base
// and the core call them on the audio thread (MIDI and automation queues) or the UI thread (host
// connector). Callers never own the objects behind them.
#pragma once

#include "PluginRecords.h"

#include <cstdint>
#include <vector>

// The MIDI events of one block.
class IMidiEventQueue {
public:
    virtual ~IMidiEventQueue() = default;
    // Number of host events in this block.
    virtual uint32_t getEventCount() = 0;
    // Delivers the events due at the given frame to the plug-in; true when any was delivered.
    virtual bool fireMidiEvents(uint32_t sampleOffset) = 0;
    // The first frame at or after `frame` at which fireMidiEvents can deliver anything, or
    // kNoMoreEvents: a frame engine may skip the calls before it. The default: every frame.
    static constexpr uint32_t kNoMoreEvents = 0xFFFFFFFFu;
    virtual uint32_t getNextEventFrame(uint32_t frame) { return frame; }
};

// The sample-accurate automation of one parameter within one block.
class IParameterUpdateQueue {
public:
    virtual ~IParameterUpdateQueue() = default;
    virtual uint32_t getParameterIndex() = 0;
    // Moves to a frame of the block; true when a changed normalised value was written.
    virtual bool getValueAtOffset(long int sampleOffset, double previousValue, double& nextValue) = 0;
    // The value of the current frame, then advances one frame; true when a changed value was written.
    virtual bool getNextValue(double& nextValue) = 0;
};

// A message from the core to the host side: code 0 asks the host to take the listed values.
struct HostMessage {
    uint32_t hostMessage = 0;
    std::vector<GUIParameter> guiParameters;
};

// Messages from the core to the host side (the encoder sends none).
class IPluginHostConnector {
public:
    virtual ~IPluginHostConnector() = default;
    virtual void sendHostMessage(HostMessage& hostMessage) = 0;
};

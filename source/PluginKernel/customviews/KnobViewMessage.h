// KnobViewMessage: the record a sender (the plug-in core, through its handle to the view) passes
// by pointer to a CustomKnobView's sendMessage. The sender owns it; the knob reads it, answers a
// greeting request in it, and queues what it needs of it. Plain record.
#pragma once

#include <cstdint>
#include <string>

class ICustomView;

struct KnobViewMessage {
    enum Code : uint32_t {
        kSetAlpha = 2,        // value: the knob's new alpha (0 transparent, 1 opaque)
        kGreetingRequest = 3, // requestText "Hello There!" gets replyText "I'm Here!!"
    };

    uint32_t messageCode = 1; // other codes are queued and ignored
    bool flagA = true;        // not read by the knob
    bool flagB = true;        // not read by the knob
    double value = 1.0;
    std::string requestText;
    std::string replyText;               // filled in by the knob
    ICustomView* replyView = nullptr;    // set by the knob to itself
};

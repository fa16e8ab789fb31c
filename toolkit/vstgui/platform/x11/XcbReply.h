// XcbReply: owns a reply (or any block) that xcb allocated for the caller and frees it at the end
// of the scope, so that no early return leaks one. Plain value; any thread that owns the reply.
#pragma once

#include <cstdlib>

namespace VSTGUI {

template <class Reply>
class XcbReply {
public:
    explicit XcbReply(Reply* reply) : reply(reply) {}
    ~XcbReply() { std::free(reply); }
    XcbReply(const XcbReply&) = delete;
    XcbReply& operator=(const XcbReply&) = delete;

    Reply* get() const { return reply; }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }

private:
    Reply* reply;
};

} // namespace VSTGUI

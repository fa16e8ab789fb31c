// PrivateXServer: an X server of the test program's own, which nothing else on the machine can
// reach. It starts Xvfb on a display number Xvfb picks itself (-displayfd), without a TCP port
// (-nolisten tcp) and with an authorization file holding a fresh random cookie, so that a client
// without the cookie is refused; it points DISPLAY and XAUTHORITY of this process (and of what it
// starts) at that server. The server ends with the object, and also when the process dies in any
// other way: it keeps one connection open of its own and Xvfb runs with -terminate, so the
// server goes when the process's last connection does (and on its parent's death).
//
// The X11 tests share one per process (forThisProcess), started at the first use and stopped at
// exit; velmora-private-x runs a whole program under one. For tests and tools; main thread.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <string>

namespace VSTGUI::testing {

class PrivateXServer {
public:
    // Starts Xvfb; see isRunning() and error() for the outcome.
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool isRunning() const { return keeper != nullptr; }
    // Why it is not running: "no Xvfb" when the program is not installed, else what went wrong.
    const std::string& error() const { return failure; }
    // ":N" of the server, and the authorization file that holds its cookie.
    const std::string& displayName() const { return display; }
    const std::string& authorityFile() const { return authority; }
    // Sets DISPLAY and XAUTHORITY to this server.
    void exportToEnvironment() const;

    // The process's own server, started (and exported) at the first call; null with the reason
    // in *why when it cannot be started.
    static PrivateXServer* forThisProcess(std::string* why = nullptr);

private:
    bool start();
    void stop();

    std::string folder;
    std::string authority;
    std::string display;
    std::string failure;
    pid_t server{-1};
    xcb_connection_t* keeper{nullptr};
};

} // namespace VSTGUI::testing

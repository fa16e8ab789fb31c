// The test program's own X server; see PrivateXServer.h.
#include "PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace VSTGUI::testing {

namespace {
constexpr char kCookieName[] = "MIT-MAGIC-COOKIE-1";
constexpr size_t kCookieBytes = 16;
// Xvfb answers within a fraction of a second; a loaded machine gets ample time.
constexpr int kStartTimeoutMs = 20000;
constexpr int kNoProgram = 127;

// Writes the length as two bytes, high byte first, then the bytes themselves: the 18 characters of
// kCookieName go out as 0x00 0x12 and the name. Only the low 16 bits of a length are kept, so a
// field must stay below 65536 bytes.
void appendCounted(std::string& out, const std::string& field)
{
    out.push_back(static_cast<char>((field.size() >> 8) & 0xff));
    out.push_back(static_cast<char>(field.size() & 0xff));
    out += field;
}

// One authorization entry for every display and address of this machine (the wild family, no
// number): the server loads its cookie, and the clients of this process find it for the server's
// display whatever number it takes.
std::string authorityEntry(const std::string& cookie)
{
    // Readers of an authority file take the fields by position: family, address, display number,
    // protocol name, cookie. The order of these calls is therefore the format.
    std::string entry;
    entry.push_back(static_cast<char>(0xff));
    entry.push_back(static_cast<char>(0xff));
    appendCounted(entry, "");
    appendCounted(entry, "");
    appendCounted(entry, kCookieName);
    appendCounted(entry, cookie);
    return entry;
}

// A file that cannot be opened reads as an empty string, so the error text built from it just ends
// after its prefix.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

PrivateXServer::PrivateXServer()
{
    // A failed start can leave a folder or a child behind at whichever step it stopped. stop()
    // clears what is there and keeps the failure text for error().
    if (!start())
        stop();
}

PrivateXServer::~PrivateXServer() { stop(); }

bool PrivateXServer::start()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-x-XXXXXX";
    // mkdtemp replaces the X's inside pattern itself and makes the folder accessible to this user
    // alone.
    if (!mkdtemp(pattern.data())) {
        failure = "cannot make a folder for the X server: " + std::string(std::strerror(errno));
        return false;
    }
    // Set only once the folder exists, because stop() takes a non-empty folder as one to remove.
    folder = pattern;
    authority = folder + "/authority";
    const std::string log = folder + "/xvfb.log";

    std::string cookie(kCookieBytes, '\0');
    {
        std::ifstream random("/dev/urandom", std::ios::binary);
        if (!random.read(cookie.data(), static_cast<std::streamsize>(cookie.size()))) {
            failure = "cannot read /dev/urandom";
            return false;
        }
        std::ofstream file(authority, std::ios::binary);
        file << authorityEntry(cookie);
        // Flushing here brings a write error out before Xvfb is started with this file.
        if (!file.flush()) {
            failure = "cannot write " + authority;
            return false;
        }
    }

    int channel[2];
    // Close-on-exec keeps both ends out of other programs this process starts; a stray copy of the
    // write end would hold back the end of file that reports a dead server.
    if (pipe2(channel, O_CLOEXEC) != 0) {
        failure = "cannot make a pipe: " + std::string(std::strerror(errno));
        return false;
    }
    // Everything the child needs is made before the fork: it only calls what is safe there.
    const pid_t parent = getpid();
    const std::string fd = std::to_string(channel[1]);
    server = fork();
    if (server < 0) {
        failure = "cannot start Xvfb: " + std::string(std::strerror(errno));
        close(channel[0]);
        close(channel[1]);
        return false;
    }
    if (server == 0) {
        // The server goes with this process, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died between fork and prctl, and then the death signal would never
        // come; a changed parent id shows that case.
        if (getppid() != parent)
            _exit(1);
        const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int input = open("/dev/null", O_RDONLY);
        if (output < 0 || input < 0)
            _exit(1);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        // The write end is the only descriptor the server keeps open from here.
        fcntl(channel[1], F_SETFD, 0);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-auth", authority.c_str(), "-screen",
               "0", "1280x1024x24", "-terminate", static_cast<char*>(nullptr));
        // Reached only when execlp failed. The parent recognises this status and reports "no
        // Xvfb".
        _exit(kNoProgram);
    }
    // While the parent held its own write end, read would never see the end of file after an early
    // exit of Xvfb.
    close(channel[1]);

    // The display number arrives, ended by a newline, once the server takes clients.
    std::string number;
    bool complete = false;
    while (!complete) {
        pollfd ready{channel[0], POLLIN, 0};
        // The timeout covers the wait for one byte and starts again with the next.
        if (poll(&ready, 1, kStartTimeoutMs) <= 0)
            break;
        char c = 0;
        const ssize_t got = read(channel[0], &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // A newline counts only after at least one character: "7" and a newline give display ":7",
        // while a leading newline is passed over.
        if (c == '\n')
            complete = !number.empty();
        else
            number.push_back(c);
    }
    close(channel[0]);
    if (!complete) {
        int status = 0;
        // A child that has already exited stays a zombie until waitpid, so the signal does not
        // disturb its exit status, and kNoProgram can still be told apart below.
        kill(server, SIGTERM);
        waitpid(server, &status, 0);
        // The child is reaped, so stop() must not signal this id again.
        server = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNoProgram)
            failure = "no Xvfb";
        else
            failure = "Xvfb did not start: " + readFile(log);
        return false;
    }
    display = ":" + number;

    // The cookie is handed over directly, as XAUTHORITY does not name the new file until
    // exportToEnvironment() runs.
    xcb_auth_info_t auth{static_cast<int>(std::strlen(kCookieName)), const_cast<char*>(kCookieName),
                         static_cast<int>(cookie.size()), cookie.data()};
    keeper = xcb_connect_to_display_with_auth_info(display.c_str(), &auth, nullptr);
    // xcb returns a connection object even on failure, so the error has to be asked for and the
    // object released. Null then makes isRunning() false.
    if (xcb_connection_has_error(keeper)) {
        xcb_disconnect(keeper);
        keeper = nullptr;
        failure = "cannot connect to the Xvfb on " + display;
        return false;
    }
    return true;
}

// Each step resets its own field, so a second call, such as the destructor's after a failed start,
// does nothing.
void PrivateXServer::stop()
{
    if (keeper) {
        xcb_disconnect(keeper);
        keeper = nullptr;
    }
    // The check also keeps -1 from kill, which would signal every process this user may signal.
    if (server > 0) {
        kill(server, SIGTERM);
        int status = 0;
        waitpid(server, &status, 0);
        server = -1;
    }
    if (!folder.empty()) {
        // rmdir removes only an empty folder, so both files go first.
        std::remove(authority.c_str());
        std::remove((folder + "/xvfb.log").c_str());
        rmdir(folder.c_str());
        folder.clear();
    }
}

void PrivateXServer::exportToEnvironment() const
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XAUTHORITY", authority.c_str(), 1);
}

PrivateXServer* PrivateXServer::forThisProcess(std::string* why)
{
    // Runs once per process. A failed start is kept as well: later calls return null with the same
    // reason and do not try again.
    static const std::unique_ptr<PrivateXServer> shared = [] {
        auto made = std::make_unique<PrivateXServer>();
        if (made->isRunning())
            made->exportToEnvironment();
        return made;
    }();
    if (!shared->isRunning()) {
        if (why)
            *why = shared->error();
        return nullptr;
    }
    return shared.get();
}

} // namespace VSTGUI::testing

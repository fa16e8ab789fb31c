// velmora-private-x [--optional] PROGRAM [ARGUMENTS...]: runs a program under an X server of
// its own (PrivateXServer: nothing else can reach it), for the tests of programs that open
// windows. Exits with the program's exit code (128 + the signal when a signal ended it); 2 when
// the server cannot be started, and then prints "no X display (...)" with the reason, which the
// tests take as a skip where Xvfb is not installed. With --optional a machine without Xvfb runs
// the program without any display (DISPLAY unset), for programs that check more than windows.
#include "PrivateXServer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    int first = 1;
    const bool optional = argc > 1 && std::strcmp(argv[1], "--optional") == 0;
    if (optional)
        ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: velmora-private-x [--optional] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    VSTGUI::testing::PrivateXServer server;
    if (server.isRunning()) {
        server.exportToEnvironment();
    } else if (optional && server.error() == "no Xvfb") {
        unsetenv("DISPLAY");
        unsetenv("XAUTHORITY");
    } else if (server.error() == "no Xvfb") {
        std::printf("no X display (Xvfb is not installed)\n");
        return 2;
    } else {
        std::fprintf(stderr, "velmora-private-x: cannot start a private X server: %s\n", server.error().c_str());
        return 2;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("velmora-private-x: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "velmora-private-x: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// velmora-monitor-art: draws the monitor editor's own bitmaps (the head view's filmstrip, the
// meters' bars) and writes each as stem.png and stem#2x.png into a folder.
//   velmora-monitor-art FOLDER
// The files depend on nothing but this program and cairo; the committed files in
// resources/monitor/ are its output (`cmake --build build --target monitor-art`).
// Exit codes: 0 written, 1 a file could not be written, 2 wrong arguments. Main thread only.
#include "MonitorArt.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: velmora-monitor-art FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "velmora-monitor-art: %s is no folder\n", folder.c_str());
        return 1;
    }
    std::vector<std::string> written;
    for (const auto& image : velmora::monitorart::monitorArt()) {
        std::string error;
        if (!velmora::art::writeArtImage(image, folder, written, error)) {
            std::fprintf(stderr, "velmora-monitor-art: cannot write %s\n", error.c_str());
            return 1;
        }
    }
    for (const auto& name : written)
        std::printf("%s\n", name.c_str());
    return 0;
}

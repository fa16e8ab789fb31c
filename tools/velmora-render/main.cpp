// velmora-render: renders audio files through the Velmora plug-in into Ambisonic WAV files.
// See RendererCommand.h for the command and RenderEncoder.h for how the plug-in is hosted.
#include "RenderEncoder.h"
#include "RendererCommand.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    using namespace VelmoraRender;
    return runRenderer(argc, argv, createPluginEncoder, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}

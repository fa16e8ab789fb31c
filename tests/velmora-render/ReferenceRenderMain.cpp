// velmora-render-reference: velmora-render with the reference encoder in place of the hosted
// plug-in, for measuring the renderer's own speed (--timing) before the hosting is in.
#include "ReferenceEncoder.h"
#include "RendererCommand.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    return VelmoraRender::runRenderer(argc, argv, referenceEncoderFactory(),
                                      {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
}

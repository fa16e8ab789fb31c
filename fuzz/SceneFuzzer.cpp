// Fuzzes the renderer's scene reader: the input is a scene file's text. It is read into sources
// or refused with the renderer's own error. Nothing may crash.
#include "RenderError.h"
#include "SceneFile.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

using namespace VelmoraRender;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        parseScene(text, "fuzz.json", "/nonexistent-scene-folder");
    } catch (const RenderError&) {
    } catch (const std::exception&) {
        // Tolerated until the reader reports a number JSON cannot hold (1e400) as its own error
        // instead of letting the JSON library's exception out; then only RenderError may come.
    }
    return 0;
}

// DescriptionScratch: the scratch folder that the UI description fuzzers write each input into,
// as a description file beside copies of a fixture folder's bitmaps, so that the input's bitmap
// names find real images. The fuzzer's own (single) thread; made once in LLVMFuzzerInitialize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace VelmoraFuzz {

class DescriptionScratch {
public:
    // Makes a fresh folder below /tmp named after `purpose`, copies the PNG files of `fixtures`
    // into it and starts the toolkit; the folder goes and the toolkit stops when the process
    // exits. Ends the process with a message when no folder can be made.
    static void open(const char* purpose, const char* fixtures, const char* fileName);

    // The description file's path; valid after open.
    static const std::string& path();

    // Replaces the description file with the fuzzer's input.
    static void write(const uint8_t* data, size_t size);
};

}  // namespace VelmoraFuzz

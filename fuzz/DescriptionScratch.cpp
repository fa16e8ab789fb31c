/*
 * Keeps one description path at file scope for the three static functions: open sets it, write
 * replaces the contents of that file and path hands it out by reference, so open has to come
 * first.
 */
#include "DescriptionScratch.h"

#include "vstgui/vstgui.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace VelmoraFuzz {
namespace {

std::string descriptionPath;

}  // namespace

void DescriptionScratch::open(const char* purpose, const char* fixtures, const char* fileName)
{
    namespace fs = std::filesystem;
    std::string folderTemplate = std::string("/tmp/velmora-") + purpose + "-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards.
    if (!mkdtemp(folderTemplate.data())) {
        std::fprintf(stderr, "%s fuzzer: no scratch folder\n", purpose);
        std::exit(1);
    }
    const fs::path folder = folderTemplate;
    for (const auto& entry : fs::directory_iterator(fixtures))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    descriptionPath = (folder / fileName).string();
    VSTGUI::init(nullptr);
    // At the end the toolkit lets go of what it keeps for the process (fonts among it).
    std::atexit([] {
        // Registered after descriptionPath was constructed, so this runs before that string is
        // destroyed.
        VSTGUI::exit();
        std::filesystem::remove_all(std::filesystem::path(descriptionPath).parent_path());
    });
}

const std::string& DescriptionScratch::path() { return descriptionPath; }

void DescriptionScratch::write(const uint8_t* data, size_t size)
{
    // The stream closes on return, so the input is flushed before anyone opens the file.
    std::ofstream file(descriptionPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace VelmoraFuzz

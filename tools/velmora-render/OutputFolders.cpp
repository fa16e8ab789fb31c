/*
 * Makes the missing parent folders of each output path and records in made_ only those it created
 * itself, so the destructor, walking that list backwards, never considers a folder that was
 * already there.
 */
#include "OutputFolders.h"



namespace VelmoraRender {

namespace fs = std::filesystem;

OutputFolders::OutputFolders(const std::vector<std::string>& outputs)
{
    for (const std::string& output : outputs) {
        if (output.empty())
            continue;
        // The missing folders on the way, outermost first.
        std::vector<fs::path> missing;
        std::error_code error;
        for (fs::path folder = fs::path(output).parent_path(); !folder.empty() && !fs::exists(folder, error) && !error;
             folder = folder.parent_path()) {
            missing.insert(missing.begin(), folder);
            // A root is its own parent, so the walk up would not end there by itself.
            if (folder == folder.parent_path())
                break;
        }
        for (const fs::path& folder : missing) {
            if (!fs::create_directory(folder, error) || error)
                break;
            made_.push_back(folder);
        }
    }
}

OutputFolders::~OutputFolders()
{
    // Backwards, children go before parents: once out/a is removed, out may be empty too.
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
        std::error_code error;
        if (fs::is_directory(*folder, error) && fs::is_empty(*folder, error) && !error)
            fs::remove(*folder, error);
    }
}

}  // namespace VelmoraRender

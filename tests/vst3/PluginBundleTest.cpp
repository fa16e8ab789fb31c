// Finding the bundle from the module's own path: the Linux bundle layout, the folder handed to
// the core, and resources that exist or not.
#include "PluginBundle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Steinberg::Vst::Korvo;

// Checks how a bundle is found from a module's path and how resources are found inside it. The
// layout cases work on plain strings and need no such files on disk, while the resource cases
// build a real bundle tree in a temporary folder. In both, an empty string is the answer for "not
// found".
TEST(PluginBundle, RecognisesTheBundleLayoutOnly)
{
    struct Case {
        const char* modulePath;
        const char* bundle;
    };
    // The accepted paths have the bundle three levels above the module. Each refused one breaks a
    // single part, such as the platform folder, "Contents" or the bundle folder itself, or is too
    // short.
    const Case cases[] = {
        {"/home/u/.vst3/Velmora.vst3/Contents/x86_64-linux/Velmora.so", "/home/u/.vst3/Velmora.vst3"},
        {"/usr/lib/vst3/Velmora.vst3/Contents/aarch64-linux/Velmora.so", "/usr/lib/vst3/Velmora.vst3"},
        {"/Velmora.vst3/Contents/x86_64-linux/Velmora.so", "/Velmora.vst3"},
        {"/home/u/build/libVelmora.so", ""},
        {"/home/u/Velmora.vst3/Contents/x86_64-win/Velmora.so", ""},
        {"/home/u/Velmora.vst3/Other/x86_64-linux/Velmora.so", ""},
        {"/Contents/x86_64-linux/Velmora.so", ""},
        {"Velmora.so", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluginBundle::bundleOfModule(c.modulePath), c.bundle) << c.modulePath;
    EXPECT_EQ(PluginBundle::parentFolder("/home/u/.vst3/Velmora.vst3"), "/home/u/.vst3");
    // A bundle directly under the root keeps the slash as its parent, not an empty string, which
    // would read as not found.
    EXPECT_EQ(PluginBundle::parentFolder("/Velmora.vst3"), "/");
}

TEST(PluginBundle, CodeOutsideABundleFindsNone)
{
    // This test program is no bundle: the adapter then skips what needs the bundle.
    EXPECT_EQ(PluginBundle::ownBundle(), "");
}

TEST(PluginBundle, FindsResourcesThatExist)
{
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char folder[] = "/tmp/velmora-bundle-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string bundle = std::string(folder) + "/Velmora.vst3";
    const std::string resources = bundle + "/Contents/Resources";
    ASSERT_EQ(mkdir(bundle.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((bundle + "/Contents").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(resources.c_str(), 0700), 0);
    const std::string description = resources + "/PluginGUI.uidesc";
    FILE* file = std::fopen(description.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // A folder with a fitting name shows that existing is not enough: the lookup must refuse it.
    ASSERT_EQ(mkdir((resources + "/Folder.uidesc").c_str(), 0700), 0);

    EXPECT_EQ(PluginBundle::resourcePath(bundle, "PluginGUI", "uidesc"), description);
    EXPECT_EQ(PluginBundle::resourcePath(bundle, "Missing", "uidesc"), "");
    EXPECT_EQ(PluginBundle::resourcePath(bundle, "Folder", "uidesc"), "");
    EXPECT_EQ(PluginBundle::resourcePath("", "PluginGUI", "uidesc"), "");

    // rmdir removes only empty folders, so the order runs from the innermost entry outwards.
    std::remove(description.c_str());
    rmdir((resources + "/Folder.uidesc").c_str());
    rmdir(resources.c_str());
    rmdir((bundle + "/Contents").c_str());
    rmdir(bundle.c_str());
    rmdir(folder);
}

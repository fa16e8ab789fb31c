// CFileStream: writing raw text, truncating or appending, and the answers for files that cannot
// be written.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using testing::ScratchFolder;

TEST(FileStream, WritesRawTextTruncatingOrAppending)
{
    ScratchFolder scratch;
    const std::string path = scratch.file("out.txt");
    {
        CFileStream stream;
        ASSERT_TRUE(stream.open(path, CFileStream::kWriteMode | CFileStream::kTruncateMode));
        // A second open is refused and leaves the first file in use, as the writes that follow
        // show.
        EXPECT_FALSE(stream.open(path, CFileStream::kWriteMode)) << "open already";
        EXPECT_TRUE(stream << "\tline one\n");
        // The explicit length carries the write past the zero byte, where a C string would end.
        EXPECT_EQ(stream.writeRaw("\r\n\0x", 4), 4u);
        EXPECT_TRUE(stream.close());
        EXPECT_FALSE(stream.close());
    }
    // Ten bytes of text and four raw ones make 14, with no line ending converted.
    EXPECT_EQ(testing::readFile(path), std::string("\tline one\n\r\n\0x", 14));
    {
        CFileStream stream;
        // Write mode without truncation keeps the old content and adds at the end: 14 + 4 = 18
        // bytes.
        ASSERT_TRUE(stream.open(path, CFileStream::kWriteMode));
        stream << "more";
    } // closed by the destructor
    EXPECT_EQ(testing::readFile(path), std::string("\tline one\n\r\n\0xmore", 18));
    {
        CFileStream stream;
        ASSERT_TRUE(stream.open(path, CFileStream::kWriteMode | CFileStream::kTruncateMode));
        stream << "new";
    }
    EXPECT_EQ(testing::readFile(path), "new") << "truncated";
}

TEST(FileStream, RefusesWhatCannotBeWritten)
{
    ScratchFolder scratch;
    CFileStream stream;
    EXPECT_FALSE(stream.open(scratch.file("no/such/folder.txt"), CFileStream::kWriteMode));
    EXPECT_FALSE(stream.open(scratch.path(), CFileStream::kWriteMode)) << "a folder";
    EXPECT_FALSE(stream.open("", CFileStream::kWriteMode));
    EXPECT_FALSE(stream.open(scratch.file("x.txt"), CFileStream::kTruncateMode)) << "no write mode";
    // None of the refused opens may leave the stream half open, so the writes below have nowhere
    // to go.
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(stream.writeRaw("x", 1), 0u);
    EXPECT_FALSE(stream << "x");
    // On Linux this device can be opened but fails writes for lack of space. Where it cannot be
    // opened, the check is skipped.
    if (CFileStream full; full.open("/dev/full", CFileStream::kWriteMode)) {
        EXPECT_FALSE(full << "no space");
        EXPECT_FALSE(full.close()) << "a failed write is reported at close";
    }
}

} // namespace
} // namespace VSTGUI

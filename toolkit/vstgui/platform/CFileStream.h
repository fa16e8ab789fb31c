// CFileStream: a file opened for writing, which strings and raw bytes are written to as they are
// (no text conversion). Opening in truncate mode creates the file or empties an existing one.
// Owns its file descriptor and closes it at close() or destruction. Only what the editor needs
// is here: writing. UI thread (one stream is not shared between threads).
#pragma once

#include <cstdint>
#include <string>

namespace VSTGUI {

class CFileStream {
public:
    enum Mode : int32_t {
        kWriteMode = 1 << 1,
        kTruncateMode = 1 << 2,
    };

    CFileStream() = default;
    ~CFileStream();
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    // mode must include kWriteMode; without kTruncateMode an existing file is appended to. False
    // when the file cannot be opened so, or the stream is open already.
    bool open(const std::string& path, int32_t mode);
    bool isOpen() const { return descriptor >= 0; }
    // Writes all size bytes; answers the number written (fewer only on an error, which the
    // stream then keeps until close).
    uint32_t writeRaw(const void* buffer, uint32_t size);
    bool operator<<(const std::string& text);
    // False when any write failed or the file could not be closed cleanly.
    bool close();

private:
    int descriptor{-1};
    bool failed{false};
};

} // namespace VSTGUI

// CFileStream over a POSIX file descriptor; see CFileStream.h.
#include "CFileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace VSTGUI {

// Writes bytes straight to a POSIX descriptor, without a buffer of its own. open() sets the
// descriptor and clears the error flag, the first failure in writeRaw() sets the flag and blocks
// further writes, and close() reports it. The descriptor is -1 while nothing is open, so the
// destructor's close() does nothing after an explicit one.
CFileStream::~CFileStream() { close(); }

bool CFileStream::open(const std::string& path, int32_t mode)
{
    if (isOpen() || !(mode & kWriteMode) || path.empty())
        return false;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | ((mode & kTruncateMode) ? O_TRUNC : O_APPEND);
    descriptor = ::open(path.c_str(), flags, 0666);
    failed = false;
    return isOpen();
}

uint32_t CFileStream::writeRaw(const void* buffer, uint32_t size)
{
    if (!isOpen() || failed)
        return 0;
    const auto* bytes = static_cast<const char*>(buffer);
    uint32_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(descriptor, bytes + written, size - written);
        // A signal arrived before anything was written; this is no error, so the same bytes are
        // tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed = true;
            break;
        }
        written += static_cast<uint32_t>(n);
    }
    return written;
}

bool CFileStream::operator<<(const std::string& text)
{
    return writeRaw(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

bool CFileStream::close()
{
    if (!isOpen())
        return false;
    const bool closed = ::close(descriptor) == 0;
    // Given up even when ::close() failed, so the number is not closed twice.
    descriptor = -1;
    return closed && !failed;
}

} // namespace VSTGUI

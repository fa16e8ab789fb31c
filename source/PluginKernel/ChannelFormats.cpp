/*
 * Answers from a table indexed by format code, whose one-byte entries let sizeof serve as the
 * bounds check.
 */
#include "ChannelFormats.h"

uint32_t getChannelCountForChannelFormat(uint32_t format)
{
    static constexpr uint8_t kCounts[] = {
        0, 1, 2, 3, 4, 4, 5, 6, 6, 7,        //  0 ..  9
        7, 7, 8, 8, 8, 9, 9, 10, 10, 11,     // 10 .. 19
        12, 0, 12, 13, 13, 14, 24, 4, 9, 16, // 20 .. 29
    };
    return format < sizeof(kCounts) ? kCounts[format] : 0;
}

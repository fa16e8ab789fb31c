/*
 * Walks the chunk list of a WAVE header and reads or patches single fields in place. readWavChunks
 * yields content offsets counted from the start of the stream, so for a header held in memory they
 * are also indices into its vector. The other public functions look up chunks by id and check that
 * the fields they need are there. They report a failed check through the return value, and a
 * header is changed only after its checks pass.
 */
#include "WavHeader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace VelmoraRender {

namespace {

constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr std::uint16_t kExtensibleFormat = 0xFFFE;

// Takes the last byte first, so each earlier one ends up lower: 44 AC 00 00 (hex) gives 0xAC44,
// 44100. count is at most 4.
std::uint32_t littleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

void putLittleEndian32(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The first chunk with this id, or null. The pointer is into `chunks` and lasts only as long as
// that vector is unchanged.
const WavChunk* find(const std::vector<WavChunk>& chunks, const char* id)
{
    const auto found = std::find_if(chunks.begin(), chunks.end(), [id](const WavChunk& c) { return c.id == id; });
    return found == chunks.end() ? nullptr : &*found;
}

std::vector<WavChunk> chunksOf(const std::vector<std::uint8_t>& header)
{
    std::istringstream in(std::string(header.begin(), header.end()));
    return readWavChunks(in);
}

}  // namespace

std::vector<WavChunk> readWavChunks(std::istream& in)
{
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) ||
        (std::memcmp(riff, "RIFF", 4) != 0 && std::memcmp(riff, "RF64", 4) != 0) || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return {};
    std::vector<WavChunk> chunks;
    std::uint64_t offset = sizeof riff;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), sizeof head)) {
        WavChunk chunk{std::string(reinterpret_cast<const char*>(head), 4), offset + 8, littleEndian(head + 4, 4)};
        chunks.push_back(chunk);
        // Stops before the size is used for a seek, as a streamed file's size may be 0xFFFFFFFF.
        if (chunk.id == "data")
            break;
        // Chunks are padded to an even length.
        offset = chunk.offset + chunk.size + (chunk.size & 1u);
        // A size that runs past the end stops the walk here or at the next read. The chunk is
        // already listed by then, so the callers that index a header compare offsets with its
        // length themselves.
        if (!in.seekg(static_cast<std::streamoff>(offset)))
            break;
    }
    return chunks;
}

std::optional<std::int64_t> promisedWavFrames(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<WavChunk> chunks = readWavChunks(in);
    const WavChunk* format = find(chunks, "fmt ");
    const WavChunk* data = find(chunks, "data");
    // The frame size is the two bytes at 12 of "fmt ", hence at least 14.
    if (format == nullptr || data == nullptr || format->size < 14 || data->size == 0 || data->size == kUnknownSize)
        return std::nullopt;
    in.clear();
    unsigned char blockAlign[2];
    if (!in.seekg(static_cast<std::streamoff>(format->offset + 12)) ||
        !in.read(reinterpret_cast<char*>(blockAlign), sizeof blockAlign))
        return std::nullopt;
    const std::uint32_t bytesPerFrame = littleEndian(blockAlign, 2);
    if (bytesPerFrame == 0)
        return std::nullopt;
    // A partial last frame is not counted: 1000 bytes at 6 per frame give 166.
    return static_cast<std::int64_t>(data->size / bytesPerFrame);
}

std::optional<WavDataLength> setWavLength(std::vector<std::uint8_t>& header, std::int64_t frames)
{
    const std::vector<WavChunk> chunks = chunksOf(header);
    const WavChunk* format = find(chunks, "fmt ");
    const WavChunk* data = find(chunks, "data");
    if (format == nullptr || data == nullptr || format->size < 14 || format->offset + 14 > header.size() ||
        data->offset != header.size())
        return std::nullopt;
    const auto count = static_cast<std::uint64_t>(std::max<std::int64_t>(frames, 0));
    WavDataLength length;
    length.bytes = count * littleEndian(&header[format->offset + 12], 2);
    // The RIFF size leaves out the first 8 bytes but includes the pad byte after odd data. A
    // 44-byte header with 1000 frames of 4 bytes gives 36 + 4000 = 4036. It is never below the
    // data size, so one test covers both fields.
    const std::uint64_t riffSize = header.size() - 8 + length.bytes + (length.bytes & 1u);
    length.stated = riffSize <= kUnknownSize;
    putLittleEndian32(header, 4, length.stated ? static_cast<std::uint32_t>(riffSize) : kUnknownSize);
    putLittleEndian32(header, data->offset - 4, length.stated ? static_cast<std::uint32_t>(length.bytes) : kUnknownSize);
    const WavChunk* fact = find(chunks, "fact");
    if (fact != nullptr && fact->size >= 4 && fact->offset + 4 <= header.size())
        putLittleEndian32(header, fact->offset, static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kUnknownSize)));
    return length;
}

bool clearWavChannelMask(std::vector<std::uint8_t>& header)
{
    const std::vector<WavChunk> chunks = chunksOf(header);
    const WavChunk* format = find(chunks, "fmt ");
    // The mask is the four bytes at 20, and only the extensible format has it there.
    if (format == nullptr || format->size < 24 || format->offset + 24 > header.size() ||
        littleEndian(&header[format->offset], 2) != kExtensibleFormat)
        return false;
    putLittleEndian32(header, format->offset + 20, 0);
    return true;
}

}  // namespace VelmoraRender

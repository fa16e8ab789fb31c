// WavHeader: the chunks of a RIFF WAVE header, as velmora-render reads and mends them: the frame
// count an input's header promises (so that a truncated input is noticed), the lengths of an
// output written as a stream (whose header goes out before its samples) and the loudspeaker mask
// of an extensible header, cleared so that an Ambisonic file does not claim loudspeaker feeds.
// Pure functions over bytes and files; the renderer's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace VelmoraRender {

struct WavChunk {
    std::string id;           // "fmt ", "fact", "data", ...
    std::uint64_t offset = 0;  // of the chunk's content, from the start of the file
    std::uint32_t size = 0;    // of the content, as its header says
};

// The chunks of a little-endian RIFF (or RF64) WAVE file from its start up to and including
// "data" (or as far as the bytes go); empty when the bytes do not start a WAVE file. An RF64
// file's 32-bit sizes read 0xFFFFFFFF; its true ones are in its "ds64" chunk.
std::vector<WavChunk> readWavChunks(std::istream& in);

// The number of frames the "data" chunk of the WAV file at `path` promises, or nothing when it
// is no WAV file or promises no length (a size of 0 or 0xFFFFFFFF, as streamed files carry).
std::optional<std::int64_t> promisedWavFrames(const std::string& path);

// The sample bytes that follow a header, and whether its sizes state them (beyond what 32 bits
// hold they read "unknown", 0xFFFFFFFF, as in a stream of open length).
struct WavDataLength {
    std::uint64_t bytes = 0;
    bool stated = false;
};

// Sets the RIFF, "fact" and "data" lengths of a header written for 0 frames to those of
// `frames` frames. Nothing when `header` is no complete WAVE header.
std::optional<WavDataLength> setWavLength(std::vector<std::uint8_t>& header, std::int64_t frames);

// Clears the channel mask of an extensible "fmt " chunk found within `header`; false when none.
bool clearWavChannelMask(std::vector<std::uint8_t>& header);

}  // namespace VelmoraRender

// OutputFormat: the file format of an output, chosen by its name's extension: .wav (extensible
// WAV, also for names without an extension or with one that names no audio format, as devices
// and FIFOs have), .w64 (Sony Wave64) and .rf64 (WAV with 64-bit sizes), both for files beyond the
// 4 GiB a WAV file can hold, and .flac, which holds at most 8 channels of 16- or 24-bit samples
// (first order fits, second and third do not). An extension that names another audio format, or
// a combination the format cannot hold, is refused with a message that names the formats that
// can. Pure functions; the renderer's thread.
#pragma once

#include <cstdint>
#include <string>

namespace VelmoraRender {

struct OutputFormat {
    int major = 0;    // libsndfile major format: SF_FORMAT_WAVEX, _W64, _RF64 or _FLAC
    int subtype = 0;  // libsndfile subtype
    std::string name;  // "WAV", "W64", "RF64", "FLAC"
};

// The largest file a WAV file's 32-bit sizes describe.
constexpr std::uint64_t kLargestWavBytes = 0xFFFFFFFFull;

// Whether `path` is written as WAV: it ends in .wav, in no extension, or in one that names no
// audio format.
bool namedAsWav(const std::string& path);

// The format of `path` for `channels` channels of `frames` frames. `subtype` 0 asks for the
// format's own default: 32-bit float, or 24-bit integers for FLAC. `seekable`: false for a FIFO,
// which is streamed, and so only as WAV. Throws RenderError (usage) naming what would work.
OutputFormat outputFormatFor(const std::string& path, int channels, std::int64_t frames, int subtype, bool seekable);

}  // namespace VelmoraRender

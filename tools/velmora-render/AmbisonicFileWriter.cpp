#include "AmbisonicFileWriter.h"

#include "PendingFile.h"
#include "RenderError.h"
#include "WavHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

namespace VelmoraRender {

namespace {

// A file in memory for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;

    static MemoryFile& of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t length(void* user) { return static_cast<sf_count_t>(of(user).bytes.size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user)
    {
        MemoryFile& f = of(user);
        const sf_count_t base = whence == SEEK_CUR ? f.position : whence == SEEK_END ? length(user) : 0;
        f.position = std::max<sf_count_t>(base + offset, 0);
        return f.position;
    }
    static sf_count_t read(void* to, sf_count_t count, void* user)
    {
        MemoryFile& f = of(user);
        const sf_count_t n = std::clamp<sf_count_t>(length(user) - f.position, 0, count);
        std::memcpy(to, f.bytes.data() + f.position, static_cast<std::size_t>(n));
        f.position += n;
        return n;
    }
    static sf_count_t write(const void* from, sf_count_t count, void* user)
    {
        MemoryFile& f = of(user);
        if (f.position + count > length(user))
            f.bytes.resize(static_cast<std::size_t>(f.position + count));
        std::memcpy(f.bytes.data() + f.position, from, static_cast<std::size_t>(count));
        f.position += count;
        return count;
    }
    static sf_count_t tell(void* user) { return of(user).position; }
};

void setOptions(SNDFILE* file, int subtype, bool bFormat)
{
    if (bFormat)
        sf_command(file, SFC_WAVEX_SET_AMBISONIC, nullptr, SF_AMBISONIC_B_FORMAT);
    // The renderer measures its own peaks; the optional PEAK chunk would cost a pass per write.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    if (subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE)
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

// The header libsndfile writes for a file of no frames: everything but the lengths as it would
// be at any length.
std::vector<std::uint8_t> emptyFileHeader(SF_INFO info, bool bFormat)
{
    SF_VIRTUAL_IO io{MemoryFile::length, MemoryFile::seek, MemoryFile::read, MemoryFile::write, MemoryFile::tell};
    MemoryFile memory;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (file == nullptr)
        return {};
    setOptions(file, info.format & SF_FORMAT_SUBMASK, bFormat);
    sf_close(file);
    return memory.bytes;
}

// libsndfile gives a 4-channel extensible WAV the quad mask (front and back pairs), which would
// tell a player to treat a first-order file as loudspeaker feeds, and offers no call for "no
// mapping", so the mask is cleared in the header it wrote. False when that write fails; a file
// that reads back no extensible header (a device that discards) has no mask to clear.
bool clearChannelMask(int fd)
{
    // An RF64 header's "fmt " chunk follows its "ds64" chunk, past the first 64 bytes.
    std::vector<std::uint8_t> header(256);
    const ssize_t got = pread(fd, header.data(), header.size(), 0);
    header.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (!clearWavChannelMask(header))
        return true;
    return pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size());
}

// The bytes of one sample of a libsndfile subtype; 0 where they vary (a compressed format).
int bytesPerSample(int subtype)
{
    switch (subtype & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

}  // namespace

AmbisonicFileWriter::AmbisonicFileWriter(PendingFile& output, const OutputLayout& layout, int sampleRate,
                                         int subtype, std::int64_t frames, int major)
    : output_(output), channels_(layout.channels)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = layout.channels;
    info.format = (output.seekable() ? major : SF_FORMAT_WAVEX) | subtype;
    if (!sf_format_check(&info))
        fail("libsndfile cannot write this sample format");
    const bool wav = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX;
    const bool bFormat = wav && layout.normalisation == Normalisation::fuma;
    if (!output.seekable()) {
        startStream(info, bFormat, frames);
        return;
    }
    file_ = sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (file_ == nullptr)
        fail(sf_strerror(nullptr));
    setOptions(file_, subtype, bFormat);
    clearMask_ = wav || (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64;
    // The samples of an uncompressed format take a known room (FLAC's is unknown); the
    // header's bytes are well within the page reserved for them.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const bool uncompressed = container == SF_FORMAT_WAVEX || container == SF_FORMAT_WAV ||
                              container == SF_FORMAT_RF64 || container == SF_FORMAT_W64;
    if (const int size = bytesPerSample(subtype); uncompressed && size > 0 && frames > 0)
        output.reserve(4096 + frames * layout.channels * size);
}

// The header with the announced length, then the samples as libsndfile writes them headerless.
void AmbisonicFileWriter::startStream(const SF_INFO& info, bool bFormat, std::int64_t frames)
{
    std::vector<std::uint8_t> header = emptyFileHeader(info, bFormat);
    const std::optional<WavDataLength> length = setWavLength(header, frames);
    if (!length)
        fail("libsndfile wrote no WAV header");
    clearWavChannelMask(header);
    if (!output_.write(header.data(), header.size()))
        fail(std::strerror(errno));
    SF_INFO raw = info;
    raw.format = SF_FORMAT_RAW | SF_ENDIAN_LITTLE | (info.format & SF_FORMAT_SUBMASK);
    file_ = sf_open_fd(output_.descriptor(), SFM_WRITE, &raw, SF_FALSE);
    if (file_ == nullptr)
        fail(sf_strerror(nullptr));
    setOptions(file_, info.format & SF_FORMAT_SUBMASK, false);
    stream_ = true;
    streamFramesLeft_ = frames;
    streamLengthStated_ = length->stated;
    streamPadByte_ = (length->bytes & 1u) != 0;
}

AmbisonicFileWriter::~AmbisonicFileWriter()
{
    if (file_ != nullptr)
        sf_close(file_);
}

void AmbisonicFileWriter::write(const float* interleaved, int frames)
{
    if (stream_) {
        // The readers never deliver more than their files announce, so neither does the mix.
        if (frames > streamFramesLeft_)
            fail("more frames than its header announced");
        streamFramesLeft_ -= frames;
    }
    if (sf_writef_float(file_, interleaved, frames) != frames)
        fail(sf_strerror(file_));
}

void AmbisonicFileWriter::finish()
{
    if (stream_ && streamLengthStated_ && streamFramesLeft_ > 0) {
        const std::vector<float> silence(static_cast<std::size_t>(std::min<std::int64_t>(streamFramesLeft_, 4096)) *
                                         static_cast<std::size_t>(channels_));
        while (streamFramesLeft_ > 0) {
            const auto n = static_cast<int>(std::min<std::int64_t>(streamFramesLeft_, 4096));
            write(silence.data(), n);
        }
    }
    SNDFILE* file = file_;
    file_ = nullptr;
    if (sf_close(file) != 0)
        fail("the file could not be completed");
    if (stream_) {
        const std::uint8_t pad = 0;
        if (streamLengthStated_ && streamPadByte_ && !output_.write(&pad, 1))
            fail(std::strerror(errno));
    } else if (clearMask_ && !clearChannelMask(output_.descriptor())) {
        fail(std::strerror(errno));
    }
}

void AmbisonicFileWriter::fail(const std::string& reason) const
{
    throw RenderError(ExitCode::outputUnwritable, "cannot write " + output_.target() + ": " + reason);
}

}  // namespace VelmoraRender

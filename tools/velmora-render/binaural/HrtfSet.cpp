#include "HrtfSet.h"

#include "HrirResampler.h"
#include "MathConstants.h"
#include "RenderError.h"

#include <mysofa.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

namespace VelmoraRender {

namespace {

using Velmora::kPi;
constexpr double kDegrees = 180.0 / kPi;

// The longest response accepted, at the set's rate: far longer than any anechoic set, short
// enough that the filters stay small.
constexpr unsigned kLongestResponse = 1u << 16;

// A set whose loudest sample is quieter than this (-120 dB) holds no usable response: its
// rendering would be silence, or noise amplified by the equaliser.
constexpr float kQuietestPeak = 1e-6f;

// No response has samples beyond this (+120 dB): larger ones are missing data (netCDF fills what
// a file leaves out with 9.97e36) or not responses at all.
constexpr float kLoudestSample = 1e6f;

// libmysofa's reader loops for ever on some damaged files (a cycle in the file's own tables),
// and ignores signals while it does. So a file is read on a thread of its own, and when the read
// has not finished after the deadline, the file is refused and the thread left to its loop (it
// holds nothing another set needs, and frees what it read should it ever finish). A sound set of
// thousands of measurements reads in well under a second.
std::atomic<int> readMilliseconds{HrtfSet::kReadDeadlineMilliseconds};

// libmysofa promises nothing about threads; sets are checked, searched and freed one at a time.
// (Its reader keeps no state between calls, so reads run side by side, outside this lock: a read
// that never ends must not block the next set.)
std::mutex& libraryLock()
{
    static std::mutex lock;
    return lock;
}

// Gives the end of the sentence that the constructor's `fail` begins; a code without a case of its
// own keeps its number in the text.
std::string describe(int error)
{
    switch (error) {
    case MYSOFA_INVALID_FORMAT:
        return "it is not a SOFA file";
    case MYSOFA_UNSUPPORTED_FORMAT:
        return "its SOFA variant is not supported";
    case MYSOFA_NO_MEMORY:
        return "not enough memory to read it";
    case MYSOFA_READ_ERROR:
        return "it cannot be read";
    case MYSOFA_INVALID_ATTRIBUTES:
        return "it is not a set of head-related impulse responses (SimpleFreeFieldHRIR)";
    case MYSOFA_INVALID_DIMENSIONS:
    case MYSOFA_INVALID_DIMENSION_LIST:
        return "its dimensions do not fit a set of head-related impulse responses";
    case MYSOFA_INVALID_COORDINATE_TYPE:
        return "its positions use an unknown coordinate type";
    case MYSOFA_ONLY_EMITTER_WITH_ECI_SUPPORTED:
        return "it has more than one emitter position";
    case MYSOFA_ONLY_DELAYS_WITH_IR_OR_MR_SUPPORTED:
        return "its delays are neither one per ear nor one per measurement and ear";
    case MYSOFA_ONLY_THE_SAME_SAMPLING_RATE_SUPPORTED:
        return "its measurements have different sample rates";
    case MYSOFA_RECEIVERS_WITH_RCI_SUPPORTED:
    case MYSOFA_RECEIVERS_WITH_CARTESIAN_SUPPORTED:
    case MYSOFA_INVALID_RECEIVER_POSITIONS:
        return "its ear positions are not two cartesian points";
    case MYSOFA_ONLY_SOURCES_WITH_MC_SUPPORTED:
        return "it does not give one source position per measurement";
    default:
        return "libmysofa cannot read it (error " + std::to_string(error) + ")";
    }
}

// What the reading thread hands back, shared with it for as long as either needs it.
struct PendingRead {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    MYSOFA_HRTF* hrtf = nullptr;
    int error = 0;
};

// Reads `path`; false when the read did not finish before the deadline.
bool readWatched(const std::string& path, MYSOFA_HRTF*& hrtf, int& error)
{
    const auto pending = std::make_shared<PendingRead>();
    std::thread([pending, path] {
        int readError = 0;
        MYSOFA_HRTF* read = mysofa_load(path.c_str(), &readError);
        std::lock_guard<std::mutex> guard(pending->lock);
        if (pending->abandoned) {
            if (read != nullptr)
                mysofa_free(read);
            return;
        }
        pending->hrtf = read;
        pending->error = readError;
        pending->done = true;
        pending->finished.notify_all();
    }).detach();

    std::unique_lock<std::mutex> guard(pending->lock);
    if (!pending->finished.wait_for(guard, std::chrono::milliseconds(readMilliseconds.load()),
                                    [&] { return pending->done; })) {
        pending->abandoned = true;
        return false;
    }
    hrtf = pending->hrtf;
    error = pending->error;
    return true;
}

// The angle between two directions given in degrees of azimuth and elevation.
double angleBetween(double az1, double el1, double az2, double el2)
{
    // Working through the cosine handles the wrap at 360 degrees: azimuths 359 and 1 at elevation
    // 0 give cos(358) = cos(2), so 2 degrees. Rounding can push c just past 1 for equal
    // directions, where acos would return NaN, hence the clamp.
    const double a1 = az1 / kDegrees, e1 = el1 / kDegrees, a2 = az2 / kDegrees, e2 = el2 / kDegrees;
    const double c = std::sin(e1) * std::sin(e2) + std::cos(e1) * std::cos(e2) * std::cos(a1 - a2);
    return std::acos(std::clamp(c, -1.0, 1.0)) * kDegrees;
}

}  // namespace

// Owns what libmysofa allocates. It exists before loading starts, so when the HrtfSet constructor
// throws, this member's destructor still frees whatever was read; either pointer may then be null.
struct HrtfSet::Loaded {
    MYSOFA_HRTF* hrtf = nullptr;
    MYSOFA_LOOKUP* lookup = nullptr;
    std::vector<float> spherical;  // per measurement: azimuth, elevation (degrees), radius
    ~Loaded()
    {
        std::lock_guard<std::mutex> guard(libraryLock());
        if (lookup != nullptr)
            mysofa_lookup_free(lookup);
        if (hrtf != nullptr)
            mysofa_free(hrtf);
    }
};

HrtfSet::HrtfSet(const std::string& path) : path_(path), loaded_(std::make_unique<Loaded>())
{
    const auto fail = [&](const std::string& why) {
        throw RenderError(ExitCode::badHrtf, "HRTF set " + path + ": " + why);
    };
    {
        // libmysofa answers a missing file with a bare errno; ask the system for its words first.
        // Only a regular file is opened: a FIFO would block until a writer came, a device or a
        // folder holds no set.
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            fail(std::string("cannot read it: ") + std::strerror(errno));
        if (!S_ISREG(status.st_mode))
            fail(S_ISDIR(status.st_mode) ? "it is a folder, not a SOFA file" : "it is not a regular file");
        std::ifstream probe(path, std::ios::binary);
        if (!probe)
            fail(std::string("cannot read it: ") + std::strerror(errno));
    }
    int error = 0;
    if (!readWatched(path, loaded_->hrtf, error)) {
        char text[120];
        std::snprintf(text, sizeof text, "libmysofa did not finish reading it in %g s (the file is damaged)",
                      readMilliseconds.load() / 1000.0);
        fail(text);
    }
    std::lock_guard<std::mutex> guard(libraryLock());
    if (loaded_->hrtf == nullptr || error != MYSOFA_OK)
        fail(describe(error == MYSOFA_OK ? MYSOFA_READ_ERROR : error));
    MYSOFA_HRTF& hrtf = *loaded_->hrtf;
    error = mysofa_check(&hrtf);
    if (error != MYSOFA_OK)
        fail(describe(error));
    if (hrtf.R != 2)
        fail("it has " + std::to_string(hrtf.R) + " receivers; a headphone rendering needs two ears");
    if (hrtf.M == 0 || hrtf.N == 0)
        fail("it holds no impulse responses");
    // libmysofa's lookup reads three coordinates per measurement whatever the file holds.
    if (hrtf.SourcePosition.values == nullptr || hrtf.SourcePosition.elements != 3 * hrtf.M)
        fail("its source positions do not match its measurements");
    for (unsigned i = 0; i < hrtf.SourcePosition.elements; ++i)
        if (!std::isfinite(hrtf.SourcePosition.values[i]))
            fail("its source positions are not finite");
    if (hrtf.N > kLongestResponse)
        fail("its impulse responses have " + std::to_string(hrtf.N) + " samples, more than " +
             std::to_string(kLongestResponse));
    sampleRate_ = hrtf.DataSamplingRate.elements > 0 ? hrtf.DataSamplingRate.values[0] : 0.0;
    if (!(sampleRate_ >= 1000.0 && sampleRate_ <= 1e6))
        fail("its sample rate is not a rate of audio");
    if (hrtf.DataIR.elements != hrtf.M * hrtf.R * hrtf.N)
        fail("it holds fewer impulse response samples than its dimensions promise");
    float loudest = 0.0f;
    for (unsigned i = 0; i < hrtf.DataIR.elements; ++i) {
        if (!std::isfinite(hrtf.DataIR.values[i]))
            fail("its impulse responses hold samples that are not finite");
        loudest = std::max(loudest, std::fabs(hrtf.DataIR.values[i]));
    }
    if (loudest > kLoudestSample) {
        char text[160];
        std::snprintf(text, sizeof text, "its impulse responses hold samples too large for a response (%.3g)",
                      static_cast<double>(loudest));
        fail(text);
    }
    if (!(loudest >= kQuietestPeak)) {
        char text[160];
        std::snprintf(text, sizeof text, "its impulse responses are silent (the loudest sample is %.3g, below -120 dB)",
                      static_cast<double>(loudest));
        fail(text);
    }
    for (unsigned i = 0; i < hrtf.DataDelay.elements; ++i)
        if (!(hrtf.DataDelay.values[i] >= 0.0f && hrtf.DataDelay.values[i] <= kLongestResponse))
            fail("its delays are negative, not finite or too long");

    mysofa_tospherical(&hrtf);
    loaded_->spherical.assign(hrtf.SourcePosition.values, hrtf.SourcePosition.values + hrtf.SourcePosition.elements);
    mysofa_tocartesian(&hrtf);
    loaded_->lookup = mysofa_lookup_init(&hrtf);
    if (loaded_->lookup == nullptr)
        fail("its source positions cannot be searched");
}

// Defined here, where Loaded is complete; the unique_ptr could not delete it from the header.
HrtfSet::~HrtfSet() = default;

void HrtfSet::setReadDeadline(int milliseconds) { readMilliseconds = milliseconds; }

int HrtfSet::measurements() const { return static_cast<int>(loaded_->hrtf->M); }

int HrtfSet::responseLength() const { return static_cast<int>(loaded_->hrtf->N); }

int HrtfSet::nearestIndex(double azimuth) const
{
    // Azimuth in degrees, elevation 0 and the farthest radius; mysofa_s2c overwrites the three
    // values with cartesian ones for the lookup.
    float point[3] = {static_cast<float>(azimuth * kDegrees), 0.0f, loaded_->lookup->radius_max};
    mysofa_s2c(point);
    const int index = mysofa_lookup(loaded_->lookup, point);
    return index >= 0 && static_cast<unsigned>(index) < loaded_->hrtf->M ? index : -1;
}

double HrtfSet::nearestOffsetDegrees(double azimuth) const
{
    const int index = nearestIndex(azimuth);
    // 180 degrees is the largest angle there is, so a failed lookup can't pass for a near
    // measurement.
    if (index < 0)
        return 180.0;
    const float* at = loaded_->spherical.data() + 3 * static_cast<std::size_t>(index);
    return angleBetween(azimuth * kDegrees, 0.0, at[0], at[1]);
}

HrirPair HrtfSet::nearestPair(double azimuth, double sampleRate) const
{
    const double wantedDegrees = azimuth * kDegrees;
    const int index = nearestIndex(azimuth);
    if (index < 0)
        throw RenderError(ExitCode::badHrtf, "HRTF set " + path_ + ": no measurement found near azimuth " +
                                                 std::to_string(static_cast<int>(std::lround(wantedDegrees))));

    const MeasurementPosition where = position(index);
    const double off = nearestOffsetDegrees(azimuth);
    if (off > kNearestToleranceDegrees) {
        char text[200];
        if (std::fabs(where.elevationDegrees) > kNearestToleranceDegrees)
            std::snprintf(text, sizeof text,
                          "no measurement near ear height (the nearest to azimuth %.0f is at elevation %.1f degrees)",
                          wantedDegrees, where.elevationDegrees);
        else
            std::snprintf(text, sizeof text,
                          "no measurement near azimuth %.0f at ear height (the nearest is %.1f degrees away)",
                          wantedDegrees, off);
        throw RenderError(ExitCode::badHrtf, "HRTF set " + path_ + ": " + text);
    }

    return pair(index, sampleRate);
}

MeasurementPosition HrtfSet::position(int index) const
{
    const float* at = loaded_->spherical.data() + 3 * static_cast<std::size_t>(index);
    return {at[0], at[1], at[2]};
}

HrirPair HrtfSet::pair(int index, double sampleRate) const
{
    MYSOFA_HRTF& hrtf = *loaded_->hrtf;
    HrirPair pair;
    const MeasurementPosition where = position(index);
    pair.azimuthDegrees = where.azimuthDegrees;
    pair.elevationDegrees = where.elevationDegrees;
    const std::size_t n = hrtf.N;
    // mysofa_check accepts only sets whose first receiver is the left ear.
    for (int receiver = 0; receiver < 2; ++receiver) {
        const float* samples = hrtf.DataIR.values + (static_cast<std::size_t>(index) * 2 + receiver) * n;
        // One delay per ear for the whole set, or one per measurement and ear.
        double delay = 0.0;
        if (hrtf.DataDelay.elements == 2)
            delay = hrtf.DataDelay.values[receiver];
        else if (hrtf.DataDelay.elements == 2 * hrtf.M)
            delay = hrtf.DataDelay.values[static_cast<std::size_t>(index) * 2 + receiver];
        if (!resampler_ || resampler_->toRate() != sampleRate)
            resampler_ = std::make_unique<HrirResampler>(sampleRate_, sampleRate);
        std::vector<float> response = resampler_->resample(std::vector<float>(samples, samples + n), delay);
        (receiver == 0 ? pair.left : pair.right) = std::move(response);
    }
    const std::size_t length = std::max(pair.left.size(), pair.right.size());
    pair.left.resize(length, 0.0f);
    pair.right.resize(length, 0.0f);
    return pair;
}

}  // namespace VelmoraRender

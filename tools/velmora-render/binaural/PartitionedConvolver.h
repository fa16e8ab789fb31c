// PartitionedConvolver: convolves several input channels, each with its own filter for each
// output, and sums them into the outputs: uniformly partitioned FFT convolution (overlap-save,
// FFTW). Each filter is cut into partitions of P samples whose spectra are taken once; each
// block of P input samples is transformed once per input, its spectrum kept in a delay line as
// long as the filter has partitions, and every output is one inverse transform of the summed
// products of the delay line with its filters' partitions. So the work per sample depends on
// the partition size and the number of partitions, never on how long the signal is, and memory
// is fixed when the convolver is made. The output lags the input by exactly P samples (the
// partition being gathered); process takes any number of frames.
// All memory is allocated in the constructor, each block owned from the moment it is allocated (a
// constructor that fails part way frees what it had); process allocates nothing. Owned by one thread at
// a time; FFTW's planner, which is not thread-safe, is only used under fftwPlannerLock.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace VelmoraRender {

class PartitionedConvolver {
public:
    // filters[input][output]: an empty filter means the input does not reach that output; every
    // input has the same number of outputs. partitionSize >= 1.
    PartitionedConvolver(const std::vector<std::vector<std::vector<float>>>& filters, int partitionSize);
    ~PartitionedConvolver();
    PartitionedConvolver(const PartitionedConvolver&) = delete;
    PartitionedConvolver& operator=(const PartitionedConvolver&) = delete;

    int inputs() const { return inputs_; }
    int outputs() const { return outputs_; }
    int partitionSize() const { return partition_; }
    int partitions() const { return partitions_; }
    int latency() const { return partition_; }

    // Reads `frames` samples of every input and writes `frames` samples of every output: the
    // convolution's output latency() samples earlier (zeros before the first input).
    void process(const float* const* inputs, float* const* outputs, int frames);

    // A partition size that suits a filter of `length` samples: the power of two at or above it,
    // from 64 to 4096 (longer filters get more partitions).
    static int partitionSizeFor(int length);

private:
    void convolvePartition();
    // Floats from one stored spectrum to the next: 2 x bins rounded up to 64 bytes, so that every
    // spectrum has the alignment FFTW planned with.
    std::size_t spectrumStride() const { return (2 * static_cast<std::size_t>(bins_) + 15) / 16 * 16; }

    // FFTW-aligned memory, given back with fftwf_free.
    struct FftwFree {
        void operator()(float* block) const;
    };
    using Block = std::unique_ptr<float[], FftwFree>;
    struct Plan;  // the forward and inverse transforms, destroyed under the planner's lock
    struct PlanDelete {
        void operator()(Plan* plan) const;
    };

    int inputs_;
    int outputs_;
    int partition_;
    int partitions_ = 1;
    int bins_;               // partition + 1 complex bins of a 2 x partition real transform
    int filled_ = 0;         // samples of the current partition gathered
    int newest_ = 0;         // delay line slot of the newest input spectrum
    std::vector<int> active_;                // the inputs that reach an output
    std::vector<std::vector<int>> feeds_;    // per output: indices into filterSpectra_ per active input, -1 for none
    Block time_;          // 2 x partition: the transform's real side
    Block gathered_;      // active x 2 x partition: previous and current partition per input
    Block ready_;         // outputs x partition: the output of the last partition
    Block spectrum_;      // complex: the sum for one output
    Block delayLine_;     // complex: active x partitions spectra
    Block filterSpectra_; // complex: filters x partitions spectra
    std::unique_ptr<Plan, PlanDelete> plan_;  // last: destroyed before the blocks it was planned on
};

}  // namespace VelmoraRender

// RealTransform: FFTW's real transform of one size in double precision, both ways, planned once
// (under fftwPlannerLock) on buffers of its own: write time() and call forward() for spectrum(),
// or write spectrum() and call inverse() for time() (FFTW's unnormalised inverse: size times the
// signal). The headphone filter designs (the diffuse-field equaliser, the fitted decoder) build
// their spectra on it. Owned by the design that makes it; one thread at a time.
#pragma once

#include <fftw3.h>

namespace VelmoraRender {

class RealTransform {
public:
    explicit RealTransform(int size);
    ~RealTransform();
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    int size() const { return size_; }
    int bins() const { return size_ / 2 + 1; }
    double* time() { return time_; }
    fftw_complex* spectrum() { return spectrum_; }

    void forward() { fftw_execute(forward_); }
    void inverse() { fftw_execute(inverse_); }

private:
    int size_;
    double* time_;
    fftw_complex* spectrum_;
    fftw_plan forward_;
    fftw_plan inverse_;
};

}  // namespace VelmoraRender

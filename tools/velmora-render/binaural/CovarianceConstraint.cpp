#include "CovarianceConstraint.h"

#include <complex>

namespace VelmoraRender {

namespace {

// Relative to the larger diagonal entry: enough to factor a covariance of two equal ears.
constexpr double kRegularisation = 1e-9;

// X with X^H X = r (upper triangular), r regularised; false for a covariance of silence.
bool factor(const Eigen::Matrix2cd& r, Eigen::Matrix2cd& x)
{
    const double scale = std::max(r(0, 0).real(), r(1, 1).real());
    if (!(scale > 1e-300))
        return false;
    Eigen::Matrix2cd regularised = r;
    regularised(0, 0) += kRegularisation * scale;
    regularised(1, 1) += kRegularisation * scale;
    const Eigen::LLT<Eigen::Matrix2cd> cholesky(regularised);
    if (cholesky.info() != Eigen::Success)
        return false;
    x = cholesky.matrixU();
    return true;
}

}  // namespace

void constrainCovariance(Eigen::MatrixXcd& decoder, const Eigen::MatrixXd& gram, const Eigen::Matrix2cd& target)
{
    const Eigen::Matrix2cd rendered = decoder.adjoint() * gram.cast<std::complex<double>>() * decoder;
    Eigen::Matrix2cd xb, xh;
    if (!factor(rendered, xb) || !factor(target, xh))
        return;
    const Eigen::JacobiSVD<Eigen::Matrix2cd> svd(xb * xh.adjoint(), Eigen::ComputeFullU | Eigen::ComputeFullV);
    const Eigen::Matrix2cd q = svd.matrixU() * svd.matrixV().adjoint();
    const Eigen::Matrix2cd mix = xb.triangularView<Eigen::Upper>().solve(q * xh);
    if (!mix.allFinite())
        return;
    decoder = decoder * mix;
}

}  // namespace VelmoraRender

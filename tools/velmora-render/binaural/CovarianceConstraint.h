// CovarianceConstraint: corrects one frequency's headphone decoder so that a diffuse field has
// the interaural covariance it should have. For a decoder B (channels x 2 ears) and the
// channels' diffuse-field covariance G (the Gram matrix of their circular harmonics over the
// circle), the rendering's 2 x 2 covariance is B^H G B; the target is the HRTF set's own,
// H^H W H over its measurements. The correction is a 2 x 2 mix M of the two ears' filters,
// B <- B M, with M^H B^H G B M equal to the target: M = X_B^-1 Q X_H, where X_B and X_H are the
// Cholesky factors of the two covariances (R = X^H X) and Q the unitary matrix that keeps B M
// closest to B (orthogonal Procrustes: Q = U V^H from the SVD U S V^H of X_B X_H^H). Both
// covariances are regularised before they are factored, so a silent bin is left as it is.
// Pure function; any thread.
#pragma once

#include <Eigen/Dense>

namespace VelmoraRender {

// decoder: channels x 2; gram: channels x channels (real, symmetric, positive definite);
// target: 2 x 2 Hermitian, positive semi-definite.
void constrainCovariance(Eigen::MatrixXcd& decoder, const Eigen::MatrixXd& gram, const Eigen::Matrix2cd& target);

}  // namespace VelmoraRender

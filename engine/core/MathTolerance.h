#pragma once

namespace engine {

// Below this a length or determinant counts as zero: normalising leaves the
// vector alone and inverting refuses the matrix.
constexpr float kMathTolerance = 2e-37f;

// The factor that brings a vector of this squared length to unit length; 1
// for a vector that already has it or that is too short to have a direction.
float normalizingFactor(float squaredLength);

}  // namespace engine

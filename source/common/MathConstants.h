// MathConstants: the mathematical constants that the framework, the toolkit, the tools and the
// tests share, each defined once. Compile-time constants only; any thread.
#pragma once

namespace Velmora {

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace Velmora

#pragma once

namespace torvane {

// Layouts measure in double points; JUCE draws in floats.
constexpr float f(double value) { return static_cast<float>(value); }

} // namespace torvane

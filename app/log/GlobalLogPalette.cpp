/*
 * Builds the stream log's colours from float components and hands them out by reference through
 * one accessor per colour.
 */
#include "app/log/GlobalLogPalette.h"

namespace torvane::GlobalLogPalette {
namespace {

// Components run from 0 to 1, with opacity last and full unless given.
juce::Colour rgb(float r, float g, float b, float a = 1.0f) { return juce::Colour::fromFloatRGBA(r, g, b, a); }

} // namespace

// As in each accessor here, the local static is made on the first call, which is thread-safe and
// independent of initialization order between source files.
const juce::Colour& backgroundEdge() { static const auto colour = rgb(0.006f, 0.018f, 0.01f); return colour; }
const juce::Colour& backgroundCentre() { static const auto colour = rgb(0.018f, 0.07f, 0.032f); return colour; }
const juce::Colour& title() { static const auto colour = rgb(0.54f, 1.0f, 0.6f); return colour; }
const juce::Colour& titleGlow() { static const auto colour = rgb(0.38f, 1.0f, 0.48f); return colour; }
const juce::Colour& accent() { static const auto colour = rgb(0.42f, 1.0f, 0.48f); return colour; }
const juce::Colour& eventText() { static const auto colour = rgb(0.72f, 1.0f, 0.72f); return colour; }
const juce::Colour& timeText() { static const auto colour = rgb(0.25f, 0.64f, 0.28f); return colour; }
const juce::Colour& dot() { static const auto colour = rgb(0.48f, 1.0f, 0.52f); return colour; }
// Opaque, so the panel's withAlpha and withMultipliedAlpha calls mean the same; an opacity here
// would change only the latter.
const juce::Colour& line() { static const auto colour = rgb(0.28f, 0.88f, 0.34f); return colour; }
const juce::Colour& countFill() { static const auto colour = rgb(0.018f, 0.13f, 0.055f, 0.88f); return colour; }
// The panel multiplies this down to 0.12 for an open row and 0.065 for a closed one.
const juce::Colour& sysExFill() { static const auto colour = rgb(0.02f, 0.18f, 0.06f); return colour; }
const juce::Colour& sourceText() { static const auto colour = rgb(0.58f, 1.0f, 0.62f); return colour; }
const juce::Colour& sourceFill() { static const auto colour = rgb(0.02f, 0.14f, 0.05f, 0.72f); return colour; }
const juce::Colour& sourceStroke() { static const auto colour = rgb(0.34f, 0.82f, 0.36f, 0.36f); return colour; }

} // namespace torvane::GlobalLogPalette

#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <juce_graphics/juce_graphics.h>

#include "ui/FontResources.h"
#include "ui/FontWeight.h"
#include "ui/TabularFont.h"

namespace torvane {

// The one type family of every view, in three weights, from font files that ship with the
// deliverable. The faces are registered once per process, on the first call of font(); when that
// fails every font is the system's sans-serif face instead.
namespace AppTypography {

enum class Face : std::uint8_t { regular, medium, semibold };

inline constexpr std::array<Face, 3> allFaces = {Face::regular, Face::medium, Face::semibold};

// The PostScript name of the face, which is also the base name of its font file.
std::string_view rawValue(Face face);
std::optional<Face> faceFromRawValue(std::string_view raw);

// The type of the font files among the resources.
inline constexpr std::string_view resourceType = "otf";

// A face that passed registration.
struct RegisteredFace {
    juce::Typeface::Ptr typeface;
    std::string postScriptName;
    // The font height (ascent plus descent) that one point of the face's em square takes.
    float heightPerPoint = 1.0f;
};

// The outcome of registration. Only `available` is acted on; the rest serves diagnosis.
struct Registration {
    bool available = false;
    std::map<Face, std::string> postScriptNames;
    std::optional<std::string> failureReason;
    std::map<Face, RegisteredFace> registeredFaces;
};

// Validates all three faces (stopping at the first failure) before any is registered, then
// registers and resolves them.
Registration registerFontResources(const FontResources& resources);

// This process's registration of the embedded faces, made on first use (exactly once, also when
// first used from several threads at once).
const Registration& registration();

// How many times this process has made its registration: 1 once any font was asked for.
int processRegistrationCount();

// Regular and medium have faces of their own; every other weight takes semibold.
Face faceFor(FontWeight weight);

// The font of every view: `size` points of the face for `weight`, with tabular digits. The size
// does not follow any system text-size preference.
TabularFont font(float size, FontWeight weight = FontWeight::regular);

// The same for a given registration; with an unavailable one it is the system's sans-serif face
// at the size with the caller's own weight.
TabularFont font(float size, FontWeight weight, const Registration& registration);

} // namespace AppTypography
} // namespace torvane

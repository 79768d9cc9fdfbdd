#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace torvane {

// The UTF-8 text of the models as JUCE's string.
inline juce::String toJuce(std::string_view text) { return juce::String::fromUTF8(text.data(), static_cast<int>(text.size())); }

} // namespace torvane

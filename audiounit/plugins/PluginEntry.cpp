// The one source file of each plugin target: which build it is. TORVANE_PLUGIN_VARIANT names an
// AUv3ProductVariant case; any other name fails to compile.
#include <juce_audio_processors/juce_audio_processors.h>

#include "audiounit/engine/processor/TorvaneAUAudioUnit.h"

#ifndef TORVANE_PLUGIN_VARIANT
#error "a plugin target must define TORVANE_PLUGIN_VARIANT"
#endif

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
    return new torvane::TorvaneAUAudioUnit(torvane::AUv3ProductVariant::TORVANE_PLUGIN_VARIANT);
}

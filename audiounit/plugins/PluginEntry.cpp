// The one source file of each plugin target: which build it is. TORVANE_PRINCIPAL_CLASS names the
// build's principal class (TorvaneInspectorAUViewController, TorvaneMatrixAUViewController or
// TorvaneX16AUViewController); any other name fails to compile.
#include <juce_audio_processors/juce_audio_processors.h>

#include "audiounit/engine/TorvanePrincipalClasses.h"
#include "audiounit/processor/TorvaneAUAudioUnit.h"

#ifndef TORVANE_PRINCIPAL_CLASS
#error "a plugin target must define TORVANE_PRINCIPAL_CLASS"
#endif

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
    return new torvane::TorvaneAUAudioUnit(torvane::TORVANE_PRINCIPAL_CLASS::productVariant);
}

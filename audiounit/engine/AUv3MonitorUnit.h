#pragma once

#include "audiounit/engine/AUv3ProductVariant.h"
#include "audiounit/engine/AUv3SavedState.h"

namespace torvane {

// What the monitor store needs of the plugin's unit: its build, the values it saves with the host's
// project (which the store writes directly and whose restores it follows) and the panic request.
class AUv3MonitorUnit {
public:
    virtual ~AUv3MonitorUnit() = default;
    virtual AUv3ProductVariant productVariant() const = 0;
    virtual AUv3SavedState& savedState() = 0;
    // Message thread: a panic through the MIDI output at the next render call; false when the unit
    // has no MIDI output to send it through.
    virtual bool requestMIDIPanic() = 0;
};

} // namespace torvane

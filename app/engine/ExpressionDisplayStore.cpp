/*
 * Copies raw meter values to the published ones, or wipes both, then calls settle.
 */
#include "app/engine/ExpressionDisplayStore.h"

namespace torvane {

void ExpressionDisplayStore::publish() {
    for (auto& display : displays) {
        display.pitchBend.setIfChanged(display.rawPitchBend);
        display.pressure.setIfChanged(display.rawPressure);
    }
    settle();
}

void ExpressionDisplayStore::clear() {
    for (auto& display : displays) {
        // Raw values go too, or the next publish would bring old readings back.
        display.rawPitchBend.reset();
        display.rawPressure.reset();
        display.pitchBend.setIfChanged(std::nullopt);
        display.pressure.setIfChanged(std::nullopt);
    }
    settle();
}

} // namespace torvane

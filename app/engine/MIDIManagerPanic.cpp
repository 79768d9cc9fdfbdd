// Panic: silencing stuck notes on the chosen destinations.
#include <algorithm>

#include "app/engine/MIDIManager.h"
#include "app/engine/PanicMessages.h"
#include "app/persistence/SettingsKeys.h"

namespace torvane {


// No value means every destination whose endpoint is not connected as an input: with destinations
// 10 and 11 and 11 connected, only 10 is returned. An explicit choice matches by identifier and
// skips that test. noPanicDestinationID gives an empty list.
std::vector<MIDIOutputDestination> MIDIManager::panicTargets() const {
    const std::optional<std::int32_t> chosen = selectedPanicDestinationID.get();
    std::vector<MIDIOutputDestination> targets;
    if (chosen == noPanicDestinationID) return targets;
    for (const MIDIOutputDestination& destination : outputDestinations.get()) {
        const bool wanted = chosen ? destination.id == *chosen
                                   : std::find(connectedEndpoints_.begin(), connectedEndpoints_.end(),
                                               destination.endpoint) == connectedEndpoints_.end();
        if (wanted) targets.push_back(destination);
    }
    return targets;
}

void MIDIManager::sendPanic() {
    // Refreshing first drops a choice that is no longer listed. The targets must be collected
    // afterwards, since such a choice has then become no value and widens the panic to the other
    // destinations.
    refreshOutputDestinations();
    const std::vector<MIDIOutputDestination> targets = panicTargets();
    if (selectedPanicDestinationID.get() == noPanicDestinationID) return;
    if (outputPort_ == noMidiObject || targets.empty()) return;
    static constexpr auto messages = panicMessages();
    for (const MIDIOutputDestination& target : targets) {
        for (const PanicMessage& message : messages) {
            // One message per packet list; a failing destination does not stop the others.
            (void)services_.midi.send(outputPort_, target.endpoint, MIDIPacketList::fromBytes(message, 0));
        }
    }
}

// The setting is a plain integer, so no value is written as allPanicDestinationsID.
// loadSelectedPanicDestinationID turns it back.
void MIDIManager::persistSelectedPanicDestination() {
    (void)settingsStore_.saveSelectedPanicDestinationID(selectedPanicDestinationID->value_or(allPanicDestinationsID));
}

// Only allPanicDestinationsID becomes no value; other stored numbers are returned unchecked,
// including one whose destination is not listed at present.
std::optional<std::int32_t> MIDIManager::loadSelectedPanicDestinationID() const {
    const std::int32_t stored = settingsStore_.loadSelectedPanicDestinationID();
    if (stored == allPanicDestinationsID) return std::nullopt;
    return stored;
}

} // namespace torvane

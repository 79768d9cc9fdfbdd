// Panic: silencing stuck notes on the chosen destinations.
#include <algorithm>
#include <limits>

#include "app/engine/MIDIManager.h"
#include "app/engine/PanicMessages.h"
#include "platform/defaults/UserDefaults.h"

namespace torvane {

namespace {

constexpr std::string_view panicDestinationKey = "Torvane.selectedPanicDestinationID";
constexpr std::int64_t storedAllDestinations = -2;
constexpr std::int32_t noDestination = -1;

} // namespace

std::vector<MIDIOutputDestination> MIDIManager::panicTargets() const {
    const std::optional<std::int32_t> chosen = selectedPanicDestinationID.get();
    std::vector<MIDIOutputDestination> targets;
    if (chosen == noDestination) return targets;
    for (const MIDIOutputDestination& destination : outputDestinations.get()) {
        const bool wanted = chosen ? destination.id == *chosen
                                   : std::find(connectedEndpoints_.begin(), connectedEndpoints_.end(),
                                               destination.endpoint) == connectedEndpoints_.end();
        if (wanted) targets.push_back(destination);
    }
    return targets;
}

void MIDIManager::sendPanic() {
    refreshOutputDestinations();
    const std::vector<MIDIOutputDestination> targets = panicTargets();
    if (selectedPanicDestinationID.get() == noDestination) return;
    if (outputPort_ == noMidiObject || targets.empty()) return;
    static constexpr auto messages = panicMessages();
    for (const MIDIOutputDestination& target : targets) {
        for (const PanicMessage& message : messages) {
            // One message per packet list; a failing destination does not stop the others.
            (void)services_.midi.send(outputPort_, target.endpoint, MIDIPacketList::fromBytes(message, 0));
        }
    }
}

void MIDIManager::persistSelectedPanicDestination() {
    const std::optional<std::int32_t> chosen = selectedPanicDestinationID.get();
    (void)services_.defaults.set(panicDestinationKey, chosen ? static_cast<std::int64_t>(*chosen) : storedAllDestinations);
}

std::optional<std::int32_t> MIDIManager::loadSelectedPanicDestinationID() const {
    const DefaultsValue* value = services_.defaults.find(panicDestinationKey);
    const std::int64_t* stored = value ? value->integer() : nullptr;
    if (!stored) return noDestination;
    if (*stored == storedAllDestinations) return std::nullopt;
    // The engine only stores 32-bit values; anything else names no destination.
    if (*stored < std::numeric_limits<std::int32_t>::min() || *stored > std::numeric_limits<std::int32_t>::max()) {
        return noDestination;
    }
    return static_cast<std::int32_t>(*stored);
}

} // namespace torvane

/*
 * Answers integer property queries from the stable name and fixed values, without asking a
 * service, and turns empty text into nothing.
 */
#include "platform/midi/EndpointProperties.h"

#include "platform/midi/StableUniqueId.h"

namespace torvane {

std::optional<std::int32_t> endpointIntegerProperty(std::string_view stableName, MidiProperty property) {
    switch (property) {
    case MidiProperty::uniqueId:
        return stableUniqueId(stableName);
    case MidiProperty::offline:
    case MidiProperty::isPrivate:
        return 0;
    case MidiProperty::protocol:
        return 1; // MIDI 1.0
    // Text properties end up here, as would a value outside the enum.
    default:
        return std::nullopt;
    }
}

std::optional<std::string> readableText(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace torvane

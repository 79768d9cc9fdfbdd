/*
 * Turns the MIDI service's endpoint references into input and output records. The two list
 * functions walk the references and skip null ones; makeInputSource gathers the properties of one
 * source. Text goes through readStringProperty, which folds a null object, a failed read and empty
 * text into one absent result, so callers need a single fallback.
 */
#include "app/engine/EndpointListing.h"

namespace torvane {

std::int32_t substituteSourceID(MidiObjectRef endpoint) {
    // Keeps the low 28 bits and sets the top four to 6, so 0x12345678 becomes 0x62345678. The
    // result is positive and cannot equal the negative identifiers that InputSelection reserves.
    return static_cast<std::int32_t>((endpoint & 0x0FFF'FFFFu) | 0x6000'0000u);
}

std::optional<std::string> readStringProperty(const MidiService& service, MidiObjectRef object,
                                              MidiProperty property) {
    if (object == noMidiObject) return std::nullopt;
    auto text = service.stringProperty(object, property);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::string endpointDisplayName(const MidiService& service, MidiObjectRef endpoint, std::string_view fallbackWord) {
    // The move is explicit because the string sits inside the optional. Without a name, reference
    // 42 and "MIDI Source" give "MIDI Source 42".
    if (auto name = readStringProperty(service, endpoint, MidiProperty::displayName)) return std::move(*name);
    std::string fallback(fallbackWord);
    fallback += ' ';
    fallback += std::to_string(endpoint);
    return fallback;
}

MIDIInputSource makeInputSource(const MidiService& service, MidiObjectRef endpoint) {
    MIDIInputSource source;
    source.endpoint = endpoint;
    const auto uniqueID = service.integerProperty(endpoint, MidiProperty::uniqueId);
    // An id of 0 counts as none; the flag records whether the id came from the service or from the
    // reference.
    source.hasStableUniqueID = uniqueID.has_value() && *uniqueID != 0;
    source.id = source.hasStableUniqueID ? *uniqueID : substituteSourceID(endpoint);

    source.entity = service.entityOf(endpoint);
    // Without an entity the device is not looked up, and both names end up empty.
    source.device = source.entity == noMidiObject ? noMidiObject : service.deviceOf(source.entity);

    const auto text = [&](MidiObjectRef object, MidiProperty property) {
        return readStringProperty(service, object, property).value_or(std::string());
    };
    source.name = endpointDisplayName(service, endpoint, "MIDI Source");
    source.endpointName = text(endpoint, MidiProperty::name);
    source.manufacturer = text(endpoint, MidiProperty::manufacturer);
    source.model = text(endpoint, MidiProperty::model);
    source.entityName = text(source.entity, MidiProperty::name);
    source.deviceName = text(source.device, MidiProperty::name);

    source.protocolID = service.integerProperty(endpoint, MidiProperty::protocol);
    // An unreadable flag leaves the record's default in place, here and for isPrivate.
    if (const auto offline = service.integerProperty(endpoint, MidiProperty::offline)) source.isOffline = *offline != 0;
    if (const auto hidden = service.integerProperty(endpoint, MidiProperty::isPrivate)) source.isPrivate = *hidden != 0;
    return source;
}

std::vector<MIDIInputSource> listInputSources(const MidiService& service) {
    std::vector<MIDIInputSource> sources;
    for (const MidiObjectRef endpoint : service.sources()) {
        if (endpoint != noMidiObject) sources.push_back(makeInputSource(service, endpoint));
    }
    return sources;
}

std::vector<MIDIOutputDestination> listOutputDestinations(const MidiService& service) {
    std::vector<MIDIOutputDestination> destinations;
    for (const MidiObjectRef endpoint : service.destinations()) {
        if (endpoint == noMidiObject) continue;
        MIDIOutputDestination destination{
            service.integerProperty(endpoint, MidiProperty::uniqueId).value_or(0),
            endpoint,
            endpointDisplayName(service, endpoint, "MIDI Destination"),
        };
        // The exact comparison uses the resolved name, so a destination is matched by name alone,
        // whatever its id.
        if (destination.name != virtualDestinationName) destinations.push_back(std::move(destination));
    }
    return destinations;
}

} // namespace torvane

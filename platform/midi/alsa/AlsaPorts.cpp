/*
 * Filters sequencer ports for the endpoint lists and derives their properties from the queried
 * PortInfo alone, without asking the sequencer. The isListed functions join an ownership check
 * with a capability check.
 */
#include "platform/midi/alsa/AlsaPorts.h"

#include <alsa/asoundlib.h>

#include "platform/midi/EndpointProperties.h"

namespace torvane::alsa {

namespace {

bool isOthers(const PortInfo& port, int ownClient) {
    return port.client != ownClient && port.client != SND_SEQ_CLIENT_SYSTEM &&
           (port.capability & SND_SEQ_PORT_CAP_NO_EXPORT) == 0;
}

// Tests for the whole set of bits: a port with CAP_READ but not CAP_SUBS_READ is no source.
bool has(unsigned capability, unsigned wanted) { return (capability & wanted) == wanted; }

} // namespace

bool isListedSource(const PortInfo& port, int ownClient) {
    return isOthers(port, ownClient) && has(port.capability, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
}

bool isListedDestination(const PortInfo& port, int ownClient) {
    return isOthers(port, ownClient) && has(port.capability, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
}

std::optional<std::int32_t> portIntegerProperty(const PortInfo& port, MidiProperty property) {
    return endpointIntegerProperty(port.clientName + ":" + port.portName, property);
}

std::optional<std::string> portStringProperty(const PortInfo& port, MidiProperty property) {
    switch (property) {
    case MidiProperty::name:
        return readableText(port.portName);
    case MidiProperty::displayName:
        // With client "Synth", port "Synth MIDI 1" stays as it is and port "Out" becomes "Synth
        // Out". The empty check avoids a leading space.
        if (port.clientName.empty() || port.portName.rfind(port.clientName, 0) == 0) return readableText(port.portName);
        return port.clientName + " " + port.portName;
    default:
        return std::nullopt;
    }
}

} // namespace torvane::alsa

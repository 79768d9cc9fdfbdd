#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/midi/MidiService.h"

namespace torvane::alsa {

// A sequencer port as a query of the sequencer describes it.
struct PortInfo {
    int client = 0;
    int port = 0;
    std::string clientName;
    std::string portName;
    unsigned capability = 0; // SND_SEQ_PORT_CAP_…
};

// Whether another client's port is listed: sources can be read from and subscribed to,
// destinations written to and subscribed to. Ports of our own client, of the system client
// (timer, announcements) and ports that refuse routing are never listed.
bool isListedSource(const PortInfo& port, int ownClient);
bool isListedDestination(const PortInfo& port, int ownClient);

// Properties of a listed port. The unique id hashes "client name:port name", which stay the same
// across runs and replugs while client and port numbers do not. The display name is the port
// name when it already starts with the client name, else both. Entity and device are the client.
std::optional<std::int32_t> portIntegerProperty(const PortInfo& port, MidiProperty property);
std::optional<std::string> portStringProperty(const PortInfo& port, MidiProperty property);

// A port address as one number (client in the high byte, port in the low one).
constexpr std::uint32_t addressKey(int client, int port) {
    return (static_cast<std::uint32_t>(client) << 8) | static_cast<std::uint32_t>(port & 0xFF);
}

} // namespace torvane::alsa

/*
 * Converts packet lists to and from a packed little-endian layout, and cuts them into short arrays
 * for the parser. serialise() and parse() mirror each other through the two little-endian helpers,
 * so a change to field order or width must be made in both. Splitting on writing is not undone on
 * reading: a packet over 65535 bytes comes back as several.
 */
#include "platform/midi/MIDIPacketList.h"

#include <algorithm>
#include <limits>

namespace torvane {

namespace {

template <typename T>
void putLittleEndian(std::vector<std::uint8_t>& out, T value) {
    // Shifting makes the result independent of the host's byte order: 0x1234 as 16 bits goes out
    // as 34 12.
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads a little-endian value at `pos` and advances it; false when the data ends first.
template <typename T>
bool getLittleEndian(std::span<const std::uint8_t> data, std::size_t& pos, T& value) {
    // Needs pos to be no greater than data.size(), or the unsigned subtraction would wrap and the
    // check would pass.
    if (data.size() - pos < sizeof(T)) return false;
    value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(data[pos + i]) << (8 * i));
    pos += sizeof(T);
    return true;
}

constexpr std::size_t maxWirePacketSize = std::numeric_limits<std::uint16_t>::max();

} // namespace

MIDIPacketList MIDIPacketList::fromBytes(std::span<const std::uint8_t> bytes, std::uint64_t timestamp) {
    MIDIPacketList list;
    list.add(bytes, timestamp);
    return list;
}

void MIDIPacketList::add(std::span<const std::uint8_t> bytes, std::uint64_t timestamp) {
    packets.push_back({timestamp, {bytes.begin(), bytes.end()}});
}

std::vector<std::uint8_t> MIDIPacketList::serialise() const {
    std::vector<std::uint8_t> out;
    putLittleEndian<std::uint32_t>(out, 0);  // count, patched below
    std::uint32_t count = 0;
    const auto putPacket = [&](std::uint64_t timestamp, std::span<const std::uint8_t> data) {
        putLittleEndian<std::uint64_t>(out, timestamp);
        putLittleEndian<std::uint16_t>(out, static_cast<std::uint16_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        ++count;
    };
    for (const MIDIPacket& packet : packets) {
        const std::span<const std::uint8_t> bytes(packet.bytes);
        // The loop below does not run for an empty packet, so its header is written here with
        // length 0 and parse() gives the packet back.
        if (bytes.empty()) putPacket(packet.timestamp, bytes);
        // A packet of 70000 bytes becomes one of 65535 and one of 4465.
        for (std::size_t at = 0; at < bytes.size(); at += maxWirePacketSize)
            putPacket(packet.timestamp, bytes.subspan(at, std::min(maxWirePacketSize, bytes.size() - at)));
    }
    // The count is known only now, because splitting can make it larger than packets.size().
    for (std::size_t i = 0; i < sizeof(count); ++i) out[i] = static_cast<std::uint8_t>(count >> (8 * i));
    return out;
}

std::optional<MIDIPacketList> MIDIPacketList::parse(std::span<const std::uint8_t> layout) {
    std::size_t pos = 0;
    std::uint32_t count = 0;
    if (!getLittleEndian(layout, pos, count)) return std::nullopt;
    MIDIPacketList list;
    // Each packet needs at least its 10-byte header, so a count the data cannot hold is refused
    // before anything is reserved for it.
    if (count > (layout.size() - pos) / 10) return std::nullopt;
    list.packets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        MIDIPacket packet;
        std::uint16_t length = 0;
        if (!getLittleEndian(layout, pos, packet.timestamp) || !getLittleEndian(layout, pos, length)) return std::nullopt;
        // Keeps pos + length within the layout, which the iterators below and the next header read
        // rely on.
        if (layout.size() - pos < length) return std::nullopt;
        packet.bytes.assign(layout.begin() + static_cast<std::ptrdiff_t>(pos),
                            layout.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
        list.packets.push_back(std::move(packet));
    }
    return list;
}

std::vector<std::vector<std::uint8_t>> byteArrays(const MIDIPacketList& list) {
    std::vector<std::vector<std::uint8_t>> arrays;
    for (const MIDIPacket& packet : list.packets) {
        const auto& bytes = packet.bytes;
        // Each packet is cut on its own, so an array never mixes bytes of two packets: 600 bytes
        // give arrays of 256, 256 and 88. Time stamps are not carried over.
        for (std::size_t at = 0; at < bytes.size(); at += maxByteArraySize) {
            const std::size_t end = std::min(bytes.size(), at + maxByteArraySize);
            arrays.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
    return arrays;
}

} // namespace torvane

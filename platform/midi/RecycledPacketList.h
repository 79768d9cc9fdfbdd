#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "platform/midi/MIDIPacketList.h"

namespace torvane {

// A packet list that a backend's service thread fills, hands over and empties again and again:
// emptied packets keep their byte buffers for the next ones, so once it has held as many packets
// as a busy delivery brings, adding a packet allocates nothing. One thread at a time.
class RecycledPacketList {
public:
    // Appends the bytes as consecutive packets of at most maxByteArraySize bytes, all with the same
    // time stamp; empty bytes add nothing.
    void add(std::span<const std::uint8_t> bytes, std::uint64_t timestamp) {
        for (std::size_t at = 0; at < bytes.size(); at += maxByteArraySize) {
            const auto part = bytes.subspan(at, std::min(maxByteArraySize, bytes.size() - at));
            MIDIPacket packet;
            if (!spare_.empty()) {
                packet = std::move(spare_.back());
                spare_.pop_back();
            }
            packet.timestamp = timestamp;
            packet.bytes.assign(part.begin(), part.end());
            list_.packets.push_back(std::move(packet));
        }
    }

    const MIDIPacketList& list() const { return list_; }
    bool empty() const { return list_.packets.empty(); }
    std::size_t size() const { return list_.packets.size(); }

    // Empties the list; its packets' buffers wait for the next packets.
    void recycle() {
        spare_.insert(spare_.end(), std::make_move_iterator(list_.packets.begin()),
                      std::make_move_iterator(list_.packets.end()));
        list_.packets.clear();
    }

private:
    MIDIPacketList list_;
    std::vector<MIDIPacket> spare_;
};

} // namespace torvane

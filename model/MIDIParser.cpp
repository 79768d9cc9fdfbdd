#include "model/MIDIParser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace torvane {

namespace {

constexpr std::uint8_t sysExStart = 0xF0;
constexpr std::uint8_t sysExEnd = 0xF7;
constexpr std::uint8_t firstRealtime = 0xF8;

// Length of the message a status byte starts, status included; 0 for statuses that start no
// message (F4, F5, a stray F7). F0 and F8-FF are handled before this is asked.
constexpr std::array<std::uint8_t, 128> messageLengths = [] {
    std::array<std::uint8_t, 128> lengths{};
    for (int status = 0x80; status < 0xF0; ++status) {
        const int kind = status & 0xF0;
        lengths[status - 0x80] = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    }
    lengths[0xF1 - 0x80] = 2;
    lengths[0xF2 - 0x80] = 3;
    lengths[0xF3 - 0x80] = 2;
    lengths[0xF6 - 0x80] = 1;
    return lengths;
}();

// Index of the first byte at or after `from` that ends a run of system-exclusive data (F7 or a
// real-time byte), or `size` when there is none. Eight bytes at a time: a byte is >= F7 when its
// top bit is set and its low seven bits plus 9 reach 0x80 (no carry crosses bytes).
std::size_t findSysExRunEnd(const std::uint8_t* data, std::size_t from, std::size_t size) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t top = 0x8080808080808080ull;
    constexpr std::uint64_t nine = 0x0909090909090909ull;
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            const std::uint64_t hits = ((word & low7) + nine) & word & top;
            if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits) / 8);
        }
    }
    while (i < size && data[i] < sysExEnd) ++i;
    return i;
}

} // namespace

// Walks one chunk; holds what lives only for that chunk.
class MIDIParser::ChunkReader {
public:
    ChunkReader(MIDIParser& parser, std::span<const std::uint8_t> chunk, WallTime now, std::vector<MIDIEvent>& events,
                ChunkEnd end)
        : parser_(parser), data_(chunk.data()), size_(chunk.size()), now_(now), events_(events),
          packetEnds_(end == ChunkEnd::endsPacket) {}

    void run() {
        std::size_t i = resumePacket();
        while (i < size_) {
            if (!parser_.sysExBuffer_.empty()) {
                i = continueSysEx(i);
                continue;
            }
            const std::uint8_t byte = data_[i];
            if (byte >= firstRealtime) {
                emitRealtime(byte);
                ++i;
            } else if (byte == sysExStart) {
                parser_.runningStatus_.reset();
                i = startSysEx(i);
            } else if (byte < 0x80) {
                if (parser_.runningStatus_) {
                    i = readMessage(*parser_.runningStatus_, i, true);
                } else {
                    ++i;  // a data byte with nothing to belong to
                }
            } else if (messageLengths[byte - 0x80] == 0) {
                emitUnparseableRest(i);
                i = size_;
            } else if (const std::size_t length = messageLengths[byte - 0x80];
                       byte < sysExStart && completeChannelMessageAt(i, length)) {
                emitChannelMessage(data_ + i, length);
                i += length;
            } else {
                i = readMessage(byte, i + 1, false);
            }
        }
    }

    // The common case read without the general walk: a channel message whose data bytes all lie
    // in this chunk, with no real-time or status byte among them.
    bool completeChannelMessageAt(std::size_t i, std::size_t length) const {
        if (i + length > size_) return false;
        return data_[i + 1] < 0x80 && (length < 3 || data_[i + 2] < 0x80);
    }
    void emitChannelMessage(const std::uint8_t* message, std::size_t length) {
        const std::uint8_t last = length > 2 ? message[2] : 0;
        emit(MIDIEvent::typeOfMessage(message[0], last), MIDIBytes::ofShortMessage({message[0], message[1], last}, length));
        parser_.runningStatus_ = message[0];
    }

private:
    // Goes on with what the previous chunk of this packet left unfinished; returns where reading
    // goes on.
    std::size_t resumePacket() {
        if (!parser_.unparseableRest_.empty()) {
            auto& rest = parser_.unparseableRest_;
            rest.insert(rest.end(), data_, data_ + size_);
            if (packetEnds_) {
                emit(MIDIEventType::unknown, std::span<const std::uint8_t>(rest));
                rest.clear();
            }
            return size_;
        }
        if (parser_.unfinished_.taken == 0) return 0;
        const UnfinishedMessage unfinished = parser_.unfinished_;
        parser_.unfinished_ = {};
        std::array<std::uint8_t, 3> message{unfinished.bytes[0], unfinished.bytes[1], unfinished.bytes[2]};
        return readMessage(message, unfinished.taken, 0, unfinished.fromRunningStatus);
    }

    std::size_t readMessage(std::uint8_t status, std::size_t i, bool fromRunningStatus) {
        return readMessage(std::array<std::uint8_t, 3>{status}, 1, i, fromRunningStatus);
    }

    // Reads the data bytes of a message whose first `taken` bytes are in `message`, from `i` on,
    // and returns where reading goes on. Real-time bytes met on the way are emitted at once; a
    // status byte abandons the message (it is read next, as a status). At the packet's end an
    // unfinished message becomes an `unknown` event, or is dropped when it came from the running
    // status; at the end of a chunk that continues the packet it is kept for the next chunk.
    std::size_t readMessage(std::array<std::uint8_t, 3> message, std::size_t taken, std::size_t i,
                            bool fromRunningStatus) {
        const std::uint8_t status = message[0];
        const std::size_t length = messageLengths[status - 0x80];
        while (taken < length) {
            if (i == size_) {
                if (!packetEnds_) {
                    parser_.unfinished_ = {{message[0], message[1], message[2]},
                                           static_cast<std::uint8_t>(taken), fromRunningStatus};
                } else if (!fromRunningStatus) {
                    emit(MIDIEventType::unknown, MIDIBytes::ofShortMessage(message, taken));
                    parser_.runningStatus_.reset();
                }
                return i;
            }
            const std::uint8_t byte = data_[i];
            if (byte >= firstRealtime) {
                emitRealtime(byte);
            } else if (byte >= 0x80) {
                return i;
            } else {
                message[taken++] = byte;
            }
            ++i;
        }
        emit(MIDIEvent::typeOfMessage(status, length > 2 ? message[2] : 0), MIDIBytes::ofShortMessage(message, length));
        if (status < sysExStart) {
            parser_.runningStatus_ = status;
        } else {
            parser_.runningStatus_.reset();
        }
        return i;
    }

    // F0 with no message open: a message ending in this chunk is taken whole (real-time bytes
    // inside it included); otherwise its tail is kept open, if it is not already too long.
    std::size_t startSysEx(std::size_t i) {
        const void* end = std::memchr(data_ + i, sysExEnd, size_ - i);
        if (end != nullptr) {
            const std::size_t last = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - data_);
            emit(MIDIEventType::sysex, std::span<const std::uint8_t>(data_ + i, last - i + 1));
            return last + 1;
        }
        if (size_ - i <= maxSysExSize) {
            // Room for the longest message at once: memory is only touched as the message grows,
            // and it is never copied into a larger buffer. The capacity is kept for later messages.
            parser_.sysExBuffer_.reserve(maxSysExSize);
            parser_.sysExBuffer_.assign(data_ + i, data_ + size_);
        }
        return size_;
    }

    // Inside an open message: appends the run of data bytes up to the next F7 or real-time byte in
    // one go, then handles that byte.
    std::size_t continueSysEx(std::size_t i) {
        auto& buffer = parser_.sysExBuffer_;
        const std::size_t runEnd = findSysExRunEnd(data_, i, size_);
        const std::size_t room = maxSysExSize - buffer.size();
        const std::size_t take = std::min(runEnd - i, room);
        buffer.insert(buffer.end(), data_ + i, data_ + i + take);
        i += take;
        if (i == size_) return i;

        const std::uint8_t byte = data_[i];
        if (byte >= firstRealtime) {
            emitRealtime(byte);
        } else if (buffer.size() >= maxSysExSize) {
            buffer.clear();  // too long: the message is lost, and this byte with it
        } else {
            // The event gets a copy of exactly its size; the buffer keeps its capacity for the
            // next message, so long messages do not regrow it through fresh memory every time.
            buffer.push_back(byte);  // F7
            emit(MIDIEventType::sysex, std::span<const std::uint8_t>(buffer));
            buffer.clear();
        }
        return i + 1;
    }

    void emitUnparseableRest(std::size_t i) {
        parser_.runningStatus_.reset();
        if (!packetEnds_) {
            parser_.unparseableRest_.assign(data_ + i, data_ + size_);
            return;
        }
        emit(MIDIEventType::unknown, std::span<const std::uint8_t>(data_ + i, size_ - i));
    }

    void emitRealtime(std::uint8_t byte) {
        emit(MIDIEventType::realtime, MIDIBytes::ofShortMessage({byte, 0, 0}, 1));
    }

    // Each event is made in place in the caller's list.
    void emit(MIDIEventType type, MIDIBytes&& bytes) { events_.emplace_back(Uuid::random(), type, std::move(bytes), now_); }
    void emit(MIDIEventType type, std::span<const std::uint8_t> bytes) { emit(type, MIDIBytes(bytes)); }

    MIDIParser& parser_;
    const std::uint8_t* data_;
    std::size_t size_;
    WallTime now_;
    std::vector<MIDIEvent>& events_;
    bool packetEnds_;
};

std::vector<MIDIEvent> MIDIParser::parse(std::span<const std::uint8_t> chunk, WallTime now) {
    std::vector<MIDIEvent> events;
    parse(chunk, now, events);
    return events;
}

void MIDIParser::parse(std::span<const std::uint8_t> chunk, WallTime now, std::vector<MIDIEvent>& events,
                       ChunkEnd end) {
    // One whole channel message and nothing left open: what a MIDI service delivers most often.
    const std::size_t size = chunk.size();
    if ((size == 2 || size == 3) && chunk[0] >= 0x80 && chunk[0] < sysExStart && messageLengths[chunk[0] - 0x80] == size &&
        chunk[1] < 0x80 && (size == 2 || chunk[2] < 0x80) && sysExBuffer_.empty() && unfinished_.taken == 0 &&
        unparseableRest_.empty()) {
        const std::uint8_t last = size == 3 ? chunk[2] : 0;
        events.emplace_back(Uuid::random(), MIDIEvent::typeOfMessage(chunk[0], last),
                            MIDIBytes::ofShortMessage({chunk[0], chunk[1], last}, size), now);
        runningStatus_ = chunk[0];
        return;
    }
    ChunkReader(*this, chunk, now, events, end).run();
}

void MIDIParser::reset() {
    sysExBuffer_ = {};
    unparseableRest_ = {};
    unfinished_ = {};
    runningStatus_.reset();
}

} // namespace torvane

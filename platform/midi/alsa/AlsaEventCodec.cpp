/*
 * Converts between sequencer events and MIDI bytes with ALSA's snd_midi_event parser, and maps
 * announcements to notifications. Each decoder or encoder owns one parser that carries state from
 * call to call, so every byte stream needs its own object and must arrive in order.
 */
#include "platform/midi/alsa/AlsaEventCodec.h"

namespace torvane::alsa {

namespace {

// Room for the longest fixed-length expansion (a 14-bit controller or parameter number becomes
// up to four controller messages).
constexpr std::size_t shortEventBytes = 16;

} // namespace

EventDecoder::EventDecoder() : scratch_(shortEventBytes) {
    snd_midi_event_new(0, &parser_);
    // Without this setting, a second note-on of the same channel would come out as 3E 40 instead
    // of 90 3E 40.
    snd_midi_event_no_status(parser_, 1);
}

EventDecoder::~EventDecoder() { snd_midi_event_free(parser_); }

bool EventDecoder::decode(const snd_seq_event_t& event, std::vector<std::uint8_t>& bytes) {
    if (parser_ == nullptr) return false;
    // A variable-length event tells its own size: a 300-byte piece grows the buffer from 16 to
    // 300, and it stays that large.
    const std::size_t needed = snd_seq_ev_is_variable(&event) ? event.data.ext.len : shortEventBytes;
    if (scratch_.size() < needed) scratch_.resize(needed);
    const long count = snd_midi_event_decode(parser_, scratch_.data(), static_cast<long>(scratch_.size()), &event);
    if (count <= 0) return false;
    bytes.insert(bytes.end(), scratch_.begin(), scratch_.begin() + count);
    return true;
}

EventEncoder::EventEncoder(std::size_t sysexChunk) { snd_midi_event_new(sysexChunk, &parser_); }

EventEncoder::~EventEncoder() { snd_midi_event_free(parser_); }

void EventEncoder::encode(std::span<const std::uint8_t> bytes, const std::function<void(snd_seq_event_t&)>& onEvent) {
    if (parser_ == nullptr) return;
    while (!bytes.empty()) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        const long used = snd_midi_event_encode(parser_, bytes.data(), static_cast<long>(bytes.size()), &event);
        // After an error the rest of this input is dropped, and the next call starts with no
        // half-read message.
        if (used <= 0) {
            reset();
            return;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(used));
        // SND_SEQ_EVENT_NONE means that the bytes ended inside a message. After 90 3C in one call,
        // the note-on leaves when the next call brings 40.
        if (event.type != SND_SEQ_EVENT_NONE) onEvent(event);
    }
}

void EventEncoder::reset() {
    if (parser_) snd_midi_event_reset_encode(parser_);
}

std::optional<MidiNotification> notificationForAnnouncement(snd_seq_event_type_t type) {
    switch (type) {
    case SND_SEQ_EVENT_PORT_START:
        return MidiNotification::objectAdded;
    case SND_SEQ_EVENT_PORT_EXIT:
        return MidiNotification::objectRemoved;
    case SND_SEQ_EVENT_PORT_CHANGE:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
        return MidiNotification::propertyChanged;
    default:
        return std::nullopt;
    }
}

} // namespace torvane::alsa

/*
 * Checks how MIDI bytes turn into ALSA sequencer events and back, and how ports, announcements and
 * time stamps of the sequencer are read. The encoder takes bytes and passes events to a callback;
 * the decoder appends the bytes of an event to a buffer the caller keeps. Both directions are
 * therefore tested by feeding the encoder's callback straight into a decoder. The port and time
 * tests call plain functions with made-up port records and clock readings, so none of the tests
 * opens a sequencer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/midi/alsa/AlsaEventCodec.h"
#include "platform/midi/alsa/AlsaEventTime.h"
#include "platform/midi/alsa/AlsaPorts.h"

namespace torvane::alsa {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Events without system-exclusive data, which stay valid after the call.
std::vector<snd_seq_event_t> encodeAll(EventEncoder& encoder, const Bytes& bytes) {
    std::vector<snd_seq_event_t> events;
    // The callback's event is copied as a struct. For system-exclusive data that would copy the
    // pointer and not the bytes, hence the limit to other events.
    encoder.encode(bytes, [&](snd_seq_event_t& event) { events.push_back(event); });
    return events;
}

// A new encoder and decoder for each message keep leftovers of one from completing or hiding
// another. The table includes a Note On of velocity 0, which has to come back as 0x90 and not turn
// into a Note Off.
TEST(AlsaEventCodec, EveryMidiMessageSurvivesTheTripThroughSequencerEvents) {
    const std::vector<Bytes> messages{
        {0x80, 60, 64},   {0x93, 60, 100}, {0x90, 61, 0},    {0xA2, 60, 33}, {0xB0, 7, 127},  {0xB5, 64, 0},
        {0xCF, 12},       {0xD1, 90},      {0xE0, 0, 0},     {0xE0, 0, 64},  {0xEF, 127, 127}, {0xF1, 0x35},
        {0xF2, 0x10, 0x20}, {0xF3, 5},     {0xF6},           {0xF8},         {0xFA},          {0xFB},
        {0xFC},           {0xFE},          {0xFF},           {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
    };
    for (const Bytes& message : messages) {
        EventEncoder encoder;
        EventDecoder decoder;
        Bytes decoded;
        encoder.encode(message, [&](snd_seq_event_t& event) { EXPECT_TRUE(decoder.decode(event, decoded)); });
        EXPECT_EQ(decoded, message) << std::hex << int(message[0]);
    }
}

TEST(AlsaEventCodec, DecodesSequencerEventsWithFullStatusEachTime) {
    EventDecoder decoder;
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_noteon(&event, 2, 60, 100);
    Bytes bytes;
    ASSERT_TRUE(decoder.decode(event, bytes));
    // The second call adds to the same buffer, so the two events give six bytes. The status byte
    // 0x92 has to appear in both halves.
    ASSERT_TRUE(decoder.decode(event, bytes));
    EXPECT_EQ(bytes, (Bytes{0x92, 60, 100, 0x92, 60, 100})) << "no running status";

    snd_seq_ev_clear(&event);
    // ALSA counts pitch bend from the centre, -8192 to 8191, while MIDI sends 0 to 16383. The
    // lowest bend is -8192 + 8192 = 0, so both data bytes are 0.
    snd_seq_ev_set_pitchbend(&event, 0, -8192);
    bytes.clear();
    ASSERT_TRUE(decoder.decode(event, bytes));
    EXPECT_EQ(bytes, (Bytes{0xE0, 0, 0}));

    snd_seq_ev_clear(&event);
    event.type = SND_SEQ_EVENT_PORT_START;
    EXPECT_FALSE(decoder.decode(event, bytes)) << "announcements carry no MIDI";
}

TEST(AlsaEventCodec, LongSystemExclusiveTravelsInChunksAndComesBackWhole) {
    Bytes sysex(1000, 0x2A);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    // With at most 256 bytes in a chunk, 1000 bytes make three full chunks and one of 232, the
    // four counted below.
    EventEncoder encoder(256);
    EventDecoder decoder;
    Bytes decoded;
    int chunks = 0;
    // A chunk's data lives in the encoder only until the next one.
    encoder.encode(sysex, [&](snd_seq_event_t& event) {
        ++chunks;
        EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
        EXPECT_LE(event.data.ext.len, 256u);
        // Decoding has to happen inside the callback, while the chunk's data is still there. The
        // middle chunks hold neither 0xF0 nor 0xF7 and must be accepted all the same.
        EXPECT_TRUE(decoder.decode(event, decoded));
    });
    EXPECT_EQ(chunks, 4);
    EXPECT_EQ(decoded, sysex);
}

// The encoder keeps an unfinished message between calls, so one encoder has to serve a whole byte
// stream. Here 0x90 and 60 give no event, 100 completes the Note On, and 0xF8 follows as an event
// of its own.
TEST(AlsaEventCodec, AMessageCutBetweenCallsIsCompletedByTheNext) {
    EventEncoder encoder;
    EXPECT_TRUE(encodeAll(encoder, {0x90, 60}).empty());
    const auto events = encodeAll(encoder, {100, 0xF8});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, SND_SEQ_EVENT_NOTEON);
    EXPECT_EQ(events[0].data.note.velocity, 100);
    EXPECT_EQ(events[1].type, SND_SEQ_EVENT_CLOCK);
}

// Ports that come, go or change are reported, and so is a changed client. The start and exit of a
// client, subscriptions and ordinary MIDI events give no notification.
TEST(AlsaAnnouncements, BecomeNotifications) {
    const std::vector<std::pair<snd_seq_event_type_t, std::optional<MidiNotification>>> cases{
        {SND_SEQ_EVENT_PORT_START, MidiNotification::objectAdded},
        {SND_SEQ_EVENT_PORT_EXIT, MidiNotification::objectRemoved},
        {SND_SEQ_EVENT_PORT_CHANGE, MidiNotification::propertyChanged},
        {SND_SEQ_EVENT_CLIENT_CHANGE, MidiNotification::propertyChanged},
        {SND_SEQ_EVENT_CLIENT_START, std::nullopt},
        {SND_SEQ_EVENT_CLIENT_EXIT, std::nullopt},
        {SND_SEQ_EVENT_PORT_SUBSCRIBED, std::nullopt},
        {SND_SEQ_EVENT_PORT_UNSUBSCRIBED, std::nullopt},
        {SND_SEQ_EVENT_NOTEON, std::nullopt},
    };
    for (const auto& [type, notification] : cases) EXPECT_EQ(notificationForAnnouncement(type), notification) << int(type);
}

TEST(AlsaPorts, OnlyOtherClientsRoutablePortsAreListed) {
    // A port counts as readable or writable here only with both flags: the plain access right and
    // the right to subscribe to it.
    constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    constexpr unsigned writable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    constexpr int own = 128;
    struct Case {
        PortInfo port;
        bool source;
        bool destination;
    };
    // The first three rows are listed by their direction. The others are each left out for a
    // different reason: no right to subscribe, the no-export flag, the sequencer's own System
    // client 0, and the application's own client number.
    const std::vector<Case> cases{
        {{24, 0, "Launchkey", "Launchkey MIDI 1", readable | writable}, true, true},
        {{14, 0, "Midi Through", "Midi Through Port-0", readable}, true, false},
        {{130, 0, "Synth", "Synth input", writable}, false, true},
        {{24, 1, "Launchkey", "Launchkey DAW", SND_SEQ_PORT_CAP_READ}, false, false},
        {{24, 2, "Launchkey", "Hidden", readable | writable | SND_SEQ_PORT_CAP_NO_EXPORT}, false, false},
        {{0, 1, "System", "Announce", readable}, false, false},
        {{own, 0, "Torvane Client", "Torvane", writable}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isListedSource(c.port, own), c.source) << c.port.portName;
        EXPECT_EQ(isListedDestination(c.port, own), c.destination) << c.port.portName;
    }
}

TEST(AlsaPorts, PropertiesComeFromTheStableNames) {
    const PortInfo keys{24, 0, "Launchkey", "Launchkey MIDI 1", 0};
    const PortInfo synth{130, 3, "FluidSynth", "Synth input port (1234:0)", 0};
    // The port name here already starts with the client name, so it stands alone. The synth's port
    // name does not, so its client name is put in front.
    EXPECT_EQ(portStringProperty(keys, MidiProperty::displayName), "Launchkey MIDI 1");
    EXPECT_EQ(portStringProperty(synth, MidiProperty::displayName), "FluidSynth Synth input port (1234:0)");
    EXPECT_EQ(portStringProperty(synth, MidiProperty::name), "Synth input port (1234:0)");
    EXPECT_FALSE(portStringProperty(synth, MidiProperty::manufacturer));

    // Same names at 40:7 instead of 24:0: the id must come from the names, since client numbers
    // can differ from one connection to the next.
    const PortInfo elsewhere{40, 7, "Launchkey", "Launchkey MIDI 1", 0};
    EXPECT_EQ(portIntegerProperty(keys, MidiProperty::uniqueId), portIntegerProperty(elsewhere, MidiProperty::uniqueId))
        << "the same device at another address keeps its id";
    EXPECT_NE(portIntegerProperty(keys, MidiProperty::uniqueId), portIntegerProperty(synth, MidiProperty::uniqueId));
    EXPECT_EQ(portIntegerProperty(keys, MidiProperty::offline), 0);
    // The client number sits above the low eight bits and the port number in them: 24 is 0x18, so
    // 24:1 gives 0x1801.
    EXPECT_EQ(addressKey(24, 1), 0x1801u);
}


// A reading pairs a queue time with the wall time at that moment. The arrival is that wall time
// less the age of the stamp: 12.5 s on the queue minus a stamp of 12.0 s is 0.5 s before the
// reading. Where no such age can be worked out, or the stamp lies ahead of the reading, the time
// at which the event was read is used.
TEST(AlsaEventTime, AnEventStampedWithAQueuesRealTimeArrivedWhenItsStampSays) {
    const WallTime readAt{800'000'000.25};
    const QueueClockReading queueAt12s{{12, 500'000'000}, WallTime{800'000'000.2}};
    struct Case {
        const char* what;
        bool direct;
        bool realTime;
        snd_seq_real_time_t stamp;
        std::optional<QueueClockReading> reading;
        WallTime expected;
    };
    const std::vector<Case> cases{
        {"sent directly", true, true, {12, 0}, queueAt12s, readAt},
        {"stamped 0.5 s before the reading", false, true, {12, 0}, queueAt12s, WallTime{800'000'000.2 - 0.5}},
        {"stamped at the reading", false, true, {12, 500'000'000}, queueAt12s, WallTime{800'000'000.2}},
        {"stamped in ticks", false, false, {12, 0}, queueAt12s, readAt},
        {"queue clock unreadable", false, true, {12, 0}, std::nullopt, readAt},
        {"stamped after the reading", false, true, {13, 0}, queueAt12s, readAt},
    };
    for (const Case& c : cases) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_noteon(&event, 0, 60, 100);
        if (c.direct) {
            snd_seq_ev_set_direct(&event);
        } else if (c.realTime) {
            snd_seq_ev_schedule_real(&event, 3, 0, &c.stamp);
        } else {
            // A tick stamp says nothing of seconds without the tempo, so the case's `stamp` is not
            // used here and the read time is expected.
            snd_seq_ev_schedule_tick(&event, 3, 0, 960);
        }
        EXPECT_EQ(realTimeStampQueue(event).has_value(), !c.direct && c.realTime) << c.what;
        // The difference is compared with a tolerance because doubles near 800 million are about
        // 1.2e-7 apart.
        EXPECT_NEAR(eventArrivalTime(event, readAt, c.reading) - c.expected, 0.0, 1e-6) << c.what;
    }
}

} // namespace
} // namespace torvane::alsa

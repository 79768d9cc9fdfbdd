/*
 * Checks the text and CSV forms of the MIDI log against exact expected strings. Events go into a
 * real store through the fixture's add overloads, and the export functions read them straight from
 * the store's storage, so no publish is needed first. The events share one fixed time, and the
 * expected lines are built with the same formatter, which leaves only the layout, naming and
 * quoting under test.
 */
#include <gtest/gtest.h>

#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/log/GlobalLogExport.h"
#include "model/EventTimeFormatter.h"
#include "model/MIDIEventText.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

using namespace GlobalLogExport;

struct GlobalLogExportTest : ::testing::Test {
    ManualScheduler scheduler;
    std::shared_ptr<GlobalMIDIStreamStore> store = GlobalMIDIStreamStore::create(scheduler);
    const WallTime at{760'000'000.25};
    std::string time() const { return EventTimeFormatter::shared().format(at); }

    void add(MIDIEvent event) { store->append(std::move(event)); }
    // The parse result is dereferenced without a check, so the bytes passed here must form a
    // message that fromBytes accepts.
    void add(MIDIBytes bytes) { add(*MIDIEvent::fromBytes(bytes, at)); }
};

TEST_F(GlobalLogExportTest, EmptyAndSingleLines) {
    EXPECT_EQ(textLog(store->storage(), MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2), "");
    EXPECT_EQ(csvLog(store->storage(), PitchBendDisplayRange::semitones2), "timestamp,channel,type,human,raw_hex");
    add(MIDIEvent(Uuid::random(), MIDIEventType::realtime, MIDIBytes{0xF8}, at));
    EXPECT_EQ(textLog(store->storage(), MIDIDisplayMode::rawHex, PitchBendDisplayRange::semitones2), time() + "\t--\tF8");
    // An event without a channel shows "--" in the text log but leaves an empty, unquoted field in
    // the CSV.
    EXPECT_EQ(csvLog(store->storage(), PitchBendDisplayRange::semitones2),
              "timestamp,channel,type,human,raw_hex\n\"" + time() + "\",,\"Realtime\",\"Clock\",\"F8\"");
}

TEST_F(GlobalLogExportTest, ModesChannelsAndLongMessages) {
    // Status 0x92 has low nibble 2, shown as channel 3; 0x3C is key 60, shown as C4, and 0x64 is
    // velocity 100.
    add(MIDIBytes{0x92, 0x3C, 0x64});
    const auto text = textLog(store->storage(), MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2);
    EXPECT_EQ(text, time() + "\tCh 3\tNote On C4 Vel 100    [92 3C 64]");
    EXPECT_EQ(csvLog(store->storage(), PitchBendDisplayRange::semitones2),
              "timestamp,channel,type,human,raw_hex\n\"" + time() + "\",3,\"Note On\",\"Note On C4 Vel 100\",\"92 3C 64\"");
    EXPECT_EQ(text.find('\r'), std::string::npos);

    std::vector<std::uint8_t> bytes{0xF0};
    // The modulo keeps the data bytes below 0x80, so F7 is the one byte that ends the message.
    for (int i = 1; i < 299; ++i) bytes.push_back(static_cast<std::uint8_t>(i % 128));
    bytes.push_back(0xF7);
    add(MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes(bytes), at));
    const auto raw = textLog(store->storage(), MIDIDisplayMode::rawHex, PitchBendDisplayRange::semitones2);
    const auto lastLine = raw.substr(raw.rfind('\n') + 1);
    // 300 bytes take 600 hex digits and 299 spaces, which makes 899.
    EXPECT_EQ(lastLine.size(), time().size() + 4 + 899);  // time, tab, "--", tab, 300 bytes
    const auto csv = csvLog(store->storage(), PitchBendDisplayRange::semitones2);
    EXPECT_NE(csv.find(",\"SysEx\","), std::string::npos);
    // Three lines, the header and two events, need two breaks: none follows the last line, and the
    // long message is not wrapped.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
}

TEST(GlobalLogExport, TypeNamesAndQuoting) {
    const std::pair<MIDIEventType, const char*> names[] = {
        {MIDIEventType::noteOn, "Note On"},          {MIDIEventType::noteOff, "Note Off"},
        {MIDIEventType::controlChange, "CC"},        {MIDIEventType::pitchBend, "Pitch Bend"},
        {MIDIEventType::polyAftertouch, "Poly Pressure"}, {MIDIEventType::channelPressure, "Channel Pressure"},
        {MIDIEventType::programChange, "Program Change"}, {MIDIEventType::realtime, "Realtime"},
        {MIDIEventType::sysex, "SysEx"},             {MIDIEventType::unknown, "Unknown"},
    };
    for (const auto& [type, name] : names) EXPECT_EQ(typeName(type), name);
    // Quotes inside a field are doubled, while the comma needs nothing more than the quotes around
    // the field.
    EXPECT_EQ(quoted("say \"hi\", ok"), "\"say \"\"hi\"\", ok\"");
    EXPECT_EQ(quoted(""), "\"\"");
}

} // namespace
} // namespace torvane

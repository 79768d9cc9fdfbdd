#include <gtest/gtest.h>

#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/log/GlobalLogPanel.h"
#include "platform/time/ManualScheduler.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

MIDIEvent sysex(std::size_t size) {
    std::vector<std::uint8_t> bytes{0xF0};
    for (std::size_t i = 1; i + 1 < size; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    bytes.push_back(0xF7);
    return MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes(bytes), {});
}

MIDIEvent note(std::uint8_t status, std::uint8_t key, const char* source = nullptr) {
    auto event = *MIDIEvent::fromBytes(MIDIBytes{status, key, 100}, {});
    if (source != nullptr) event.sourceDisplayName = source;
    return event;
}

struct GlobalLogPanelModelTest : ::testing::Test {
    ManualScheduler scheduler;
    std::shared_ptr<GlobalMIDIStreamStore> store = GlobalMIDIStreamStore::create(scheduler);

    GlobalLogPanelModel model(bool labels = false, MIDIDisplayMode mode = MIDIDisplayMode::hybrid) {
        store->publish();
        return GlobalLogPanelModel::make(*store->events, mode, PitchBendDisplayRange::semitones2, labels);
    }
};

TEST_F(GlobalLogPanelModelTest, NewestFirstAtMost240) {
    EXPECT_EQ(model().count, 0u);
    EXPECT_TRUE(model().rows.empty());
    std::vector<Uuid> ids;
    for (int i = 0; i < 1000; ++i) {
        auto event = note(0x90, static_cast<std::uint8_t>(i % 128));
        ids.push_back(event.id);
        store->append(event);
    }
    const auto made = model();
    EXPECT_EQ(made.count, 1000u);
    ASSERT_EQ(made.rows.size(), 240u);
    EXPECT_EQ(made.rows.front().id, ids.back());
    EXPECT_EQ(made.rows.back().id, ids[760]);  // the 761st
}

TEST_F(GlobalLogPanelModelTest, TextsByModeChannelAndSource) {
    store->append(note(0x99, 60, "  Keys \n"));
    store->append(*MIDIEvent::fromBytes(MIDIBytes{0xB0, 7, 3}, {}));
    store->append(MIDIEvent(Uuid::random(), MIDIEventType::realtime, MIDIBytes{0xF8}, {}));
    auto made = model(true);
    EXPECT_EQ(made.rows[0].channel, "--");
    EXPECT_EQ(made.rows[0].sourceLabel, "Unknown");
    EXPECT_EQ(made.rows[1].sourceLabel, "Unknown");
    EXPECT_EQ(made.rows[2].channel, "10");
    EXPECT_EQ(made.rows[2].text, "Note On C4 Vel 100    [99 3C 64]");
    EXPECT_EQ(made.rows[2].sourceLabel, "Keys");
    auto blank = note(0x90, 61, " \t\n ");
    EXPECT_EQ(GlobalLogPanelModel::sourceLabelText(blank), "Unknown");
    auto trimmed = note(0x90, 61, "\n Pads \t");
    EXPECT_EQ(GlobalLogPanelModel::sourceLabelText(trimmed), "Pads");
    EXPECT_EQ(model(false, MIDIDisplayMode::rawHex).rows[2].text, "99 3C 64");
    EXPECT_TRUE(model(false).rows[2].sourceLabel.empty());
}

TEST_F(GlobalLogPanelModelTest, SysExPreviews) {
    EXPECT_EQ(GlobalLogPanelModel::sysExPreview(sysex(14)), "F0 01 02 03 04 05 06 07 08 09 0A 0B 0C F7  (14 bytes)");
    EXPECT_EQ(GlobalLogPanelModel::sysExPreview(sysex(15)), "F0 01 02 03 04 05 06 07 ... 0D F7  (15 bytes)");
    store->append(sysex(300));
    const auto row = model().rows.front();
    EXPECT_TRUE(row.isSysEx);
    EXPECT_EQ(row.fullBytes.size(), 899u);
    EXPECT_TRUE(row.channel.empty());
}

using GlobalLogPanelTest = testing::JuceGuiTest;

TEST_F(GlobalLogPanelTest, OpeningOneSysExRowLeavesTheOthersAndOutlivesPublications) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    const auto first = sysex(300);
    const auto second = sysex(20);
    store->append(first);
    store->append(second);
    store->publish();
    GlobalLogPanel panel(*store);
    panel.setOptions(MIDIDisplayMode::humanReadable, PitchBendDisplayRange::semitones2, false,
                     ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    panel.setSize(380, 780);
    const int closed = panel.viewport().getViewedComponent()->getHeight();
    panel.toggleSysEx(first.id);
    EXPECT_TRUE(panel.expandedSysExIDs().contains(first.id));
    EXPECT_FALSE(panel.expandedSysExIDs().contains(second.id));
    EXPECT_GT(panel.viewport().getViewedComponent()->getHeight(), closed + 20);
    store->append(note(0x90, 60));
    store->publish();
    EXPECT_EQ(panel.model().count, 3u);
    EXPECT_TRUE(panel.expandedSysExIDs().contains(first.id));
    panel.toggleSysEx(first.id);
    EXPECT_TRUE(panel.expandedSysExIDs().empty());
}

} // namespace
} // namespace torvane

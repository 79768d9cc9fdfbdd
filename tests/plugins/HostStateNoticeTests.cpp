#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audiounit/processor/TorvaneAUAudioUnit.h"
#include "tests/plugins/HostNotices.h"
#include "tests/support/JuceGuiTest.h"

// What the plugin tells its host about the state it saves with the project: once for each change
// the user makes, on the message thread; nothing for the host's own restores or for what is not
// saved.
namespace torvane {
namespace {

using testing::HostNotices;

class HostStateNoticeTest : public testing::JuceGuiTest {
public:  // the cases' changes make themselves through it
    void make(AUv3ProductVariant variant) {
        unit = std::make_unique<TorvaneAUAudioUnit>(variant);
        unit->addListener(&host);
    }
    void TearDown() override { forget(); }
    void forget() {
        if (unit) unit->removeListener(&host);
        unit.reset();
        host.stateChanges = 0;
    }

    AUv3MonitorStore& store() { return unit->monitorStore(); }
    void changeSettings(const std::function<void(AUv3MonitorSettings&)>& change) {
        auto settings = store().monitorSettings();
        change(settings);
        store().updateMonitorSettings(settings);
    }

    // Waits until the message thread has run everything posted so far (a notice included: tasks due
    // at the same time run in the order posted), with a generous deadline.
    void settle() {
        auto ran = std::make_shared<bool>(false);
        unit->messageScheduler().post([ran] { *ran = true; });
        waitFor([&] { return *ran; });
    }
    void waitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 500 && !condition(); ++i) runMessageLoop(10);
        ASSERT_TRUE(condition());
    }

    // The state another session saved: channel 8 named, channel 5 selected, a vertical layout.
    std::string otherSession(AUv3ProductVariant variant) {
        AUv3SavedState other(variant);
        auto settings = other.monitorSettings();
        settings.channelLabels = {{8, "Zz"}};
        settings.multiChannelLayout = MultiChannelMonitorLayout::vertical;
        other.applyMonitorSettings(settings, false);
        other.setSelectedMonitorChannel(5);
        return other.save();
    }

    HostNotices host;
    std::unique_ptr<TorvaneAUAudioUnit> unit;
};

TEST_F(HostStateNoticeTest, EachSavedChangeTheUserMakesTellsTheHostOnceOnTheMessageThread) {
    struct Case {
        const char* change;
        AUv3ProductVariant variant;
        std::function<void(HostStateNoticeTest&)> make;
    };
    const auto settings = [](std::function<void(AUv3MonitorSettings&)> change) {
        return [change](HostStateNoticeTest& test) { test.changeSettings(change); };
    };
    const Case cases[] = {
        {"a channel renamed", AUv3ProductVariant::matrix, settings([](auto& s) { s.channelLabels[8] = "Zz"; })},
        {"a watched controller", AUv3ProductVariant::matrix, settings([](auto& s) { s.watchedCCNumbers = {7}; })},
        {"a bend range", AUv3ProductVariant::matrix,
         settings([](auto& s) { s.sourcePitchBendRange = PitchBendDisplayRange::semitones12; })},
        {"a filter", AUv3ProductVariant::matrix, settings([](auto& s) { s.showNoteEvents = false; })},
        {"the visible channels", AUv3ProductVariant::matrix16, settings([](auto& s) { s.visibleChannels = {3, 4}; })},
        {"the layout", AUv3ProductVariant::matrix,
         settings([](auto& s) { s.multiChannelLayout = MultiChannelMonitorLayout::vertical; })},
        {"the order", AUv3ProductVariant::matrix, settings([](auto& s) { s.channelOrder = AUv3ChannelOrder::reverse; })},
        {"the channel", AUv3ProductVariant::inspector, [](auto& test) { test.store().selectMonitorChannel(9); }},
        {"the all-channels mode", AUv3ProductVariant::inspector, [](auto& test) { test.store().toggleAllChannelsMode(); }},
        // A sheet's pages commit one after the other as it closes: one change for the host.
        {"a burst in one turn", AUv3ProductVariant::matrix, [](auto& test) {
             test.changeSettings([](auto& s) { s.channelLabels[1] = "Bass"; });
             test.changeSettings([](auto& s) { s.channelLabels[2] = "Keys"; });
             test.store().selectMonitorChannel(3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        make(c.variant);
        const std::string before = unit->savedState().save();
        c.make(*this);
        EXPECT_NE(unit->savedState().save(), before);
        EXPECT_EQ(host.stateChanges, 0) << "told before the message thread's next turn";
        settle();
        EXPECT_EQ(host.stateChanges, 1);
        EXPECT_EQ(host.offMessageThread, 0);
        // A second change later is a second notice.
        c.make(*this);
        store().setPaused(true);
        changeSettings([](auto& s) { s.showSystemEvents = !s.showSystemEvents; });
        settle();
        EXPECT_EQ(host.stateChanges, 2);
        forget();
    }
}

TEST_F(HostStateNoticeTest, WhatIsNotSavedTellsTheHostNothing) {
    make(AUv3ProductVariant::matrix);
    store().setPaused(true);
    store().setPaused(false);
    store().clearMonitorState();
    store().toggleAllChannelsMode();  // no such mode in a matrix build
    store().updateMonitorSettings(store().monitorSettings());
    store().selectMonitorChannel(1);  // already selected
    // Settings the build shows the same way: channel 12 is beyond what an x8 build keeps.
    changeSettings([](auto& s) { s.visibleChannels.push_back(12); });
    unit->requestMIDIPanic();
    settle();
    EXPECT_EQ(host.stateChanges, 0);
}

// A project opened, an undo: the host restores, from the message thread or another, and the store
// follows on the message thread; none of it is told back to the host, even when the user changed
// something in between.
TEST_F(HostStateNoticeTest, RestoresByTheHostTellItNothing) {
    for (const auto variant : {AUv3ProductVariant::matrix, AUv3ProductVariant::inspector}) {
        make(variant);
        const std::string saved = otherSession(variant);
        unit->setStateInformation(saved.data(), static_cast<int>(saved.size()));
        waitFor([&] { return store().core().selectedChannelNumber == 5; });
        settle();
        EXPECT_EQ(host.stateChanges, 0);

        // From a host's thread, two restores before the message thread gets to either, and a
        // user's change between them.
        const std::string fresh = AUv3SavedState(variant).save();
        std::thread([&] { unit->setStateInformation(fresh.data(), static_cast<int>(fresh.size())); }).join();
        store().selectMonitorChannel(7);
        settle();
        EXPECT_EQ(host.stateChanges, 1);  // the user's change
        std::thread([&] {
            unit->setStateInformation(saved.data(), static_cast<int>(saved.size()));
            unit->setStateInformation(fresh.data(), static_cast<int>(fresh.size()));
        }).join();
        waitFor([&] { return store().core().selectedChannelNumber == 1; });
        settle();
        EXPECT_EQ(host.stateChanges, 1);
        EXPECT_EQ(unit->savedState().save(), fresh);
        EXPECT_EQ(store().monitorSettings(), unit->savedState().monitorSettings());
        forget();
    }
}

} // namespace
} // namespace torvane

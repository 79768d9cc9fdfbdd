/*
 * Restores AUv3SavedState objects from JSON text, writes to them directly and checks what they
 * hold, announce and save. Two routes of change are kept apart: a restore calls the listeners set
 * in make for values that differ, while a direct write calls the write listener instead. The
 * fixture records the first kind in heard, which lives as long as the test and gathers from every
 * state made in it. Tests clear it or count on what earlier steps left there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audiounit/engine/AUv3SavedState.h"

namespace torvane {
namespace {

using Json = nlohmann::json;

// One list for each listener, in the order of the calls, so a test can check both the values and
// that nothing else was announced.
struct Heard {
    std::vector<std::int64_t> channels;
    std::vector<bool> allChannels;
    std::vector<AUv3MonitorSettings> settings;
};

class SavedStateTest : public ::testing::Test {
protected:
    // Replaces the state held so far and connects the new one to heard, whose entries stay. The
    // listeners capture this, so they must not be called after the fixture is gone; the state is a
    // member and goes with it.
    AUv3SavedState& make(AUv3ProductVariant variant) {
        state_.emplace(variant);
        state_->setListeners({
            [this](std::int64_t channel) { heard.channels.push_back(channel); },
            [this](bool enabled) { heard.allChannels.push_back(enabled); },
            [this](const AUv3MonitorSettings& settings) { heard.settings.push_back(settings); },
        });
        return *state_;
    }

    Heard heard;

private:
    std::optional<AUv3SavedState> state_;
};

TEST_F(SavedStateTest, ChannelIsReadLeniently) {
    struct Case {
        const char* value;
        std::int64_t expected;  // from a state that holds channel 5
    };
    // Numbers lose their fraction and are clamped to 1..16: 7.9 gives 7, -0.5 gives 0 and then 1.
    // A string must be a whole integer with at most one sign, so " 7" and "7a" keep the 5; one too
    // large for 64 bits is refused too, where the number 1e300 is clamped to 16.
    const Case cases[] = {
        {"0", 1},    {"-5", 1},   {R"("0")", 1},  {"99", 16},       {R"("99")", 16},
        {R"("+7")", 7}, {"7.9", 7}, {"-0.5", 1},  {"1e300", 16},     {"18446744073709551615", 16},
        {R"(" 7")", 5}, {R"("7a")", 5}, {R"("")", 5}, {R"("+-7")", 5}, {"null", 5},
        {"[7]", 5},  {R"({"a": 7})", 5}, {R"("99999999999999999999")", 5}, {"true", 1},
    };
    for (const auto& c : cases) {
        auto& state = make(AUv3ProductVariant::matrix);
        // 5 is neither the default 1 nor a clamping end, so a kept value can be told from a
        // replaced one.
        state.setSelectedMonitorChannel(5);
        state.restore(std::string(R"({"selectedMonitorChannel": )") + c.value + "}");
        EXPECT_EQ(state.selectedMonitorChannel(), c.expected) << c.value;
    }
}

TEST_F(SavedStateTest, OnlyChangedValuesAreAnnounced) {
    auto& state = make(AUv3ProductVariant::inspector);
    state.restore(R"({"selectedMonitorChannel": 1})");
    EXPECT_TRUE(heard.channels.empty());
    state.restore(R"({"selectedMonitorChannel": 4})");
    EXPECT_EQ(heard.channels, std::vector<std::int64_t>{4});
    EXPECT_EQ(heard.allChannels, std::vector<bool>{});  // it was off and stays off

    // Settings equal to the held ones after normalising are not announced.
    const std::string sixteen = encodeMonitorSettings(AUv3MonitorSettings::defaultSettings()).dump();
    state.restore(R"({"monitorSettings": )" + sixteen + "}");
    EXPECT_TRUE(heard.settings.empty());
    // Direct writes are never announced.
    state.setSelectedMonitorChannel(9);
    AUv3MonitorSettings changed = state.monitorSettings();
    changed.showNoteEvents = false;
    state.applyMonitorSettings(changed, false);
    // The one entry is still the 4 restored above; the direct write of 9 added none.
    EXPECT_EQ(heard.channels.size(), 1u);
    EXPECT_TRUE(heard.settings.empty());
    EXPECT_FALSE(state.monitorSettings().showNoteEvents);
}

// The write listener hears of each direct write that changed what is saved, and of nothing else.
TEST_F(SavedStateTest, OnlyDirectWritesThatChangeAValueAreWritesHeard) {
    auto& state = make(AUv3ProductVariant::matrix);
    int writes = 0;
    state.setWriteListener([&] { ++writes; });
    AUv3MonitorSettings changed = state.monitorSettings();
    changed.channelLabels = {{8, "Zz"}};
    const struct {
        const char* write;
        std::function<void()> make;
        int heard;  // in all so far
    } steps[] = {
        {"a channel", [&] { state.setSelectedMonitorChannel(9); }, 1},
        {"the same channel", [&] { state.setSelectedMonitorChannel(9); }, 1},
        {"a channel clamped", [&] { state.setSelectedMonitorChannel(99); }, 2},
        {"the all-channels mode of a matrix build", [&] { state.setAllChannelsModeEnabled(true); }, 2},
        {"the same settings", [&] { state.applyMonitorSettings(state.monitorSettings(), false); }, 2},
        {"settings", [&] { state.applyMonitorSettings(changed, false); }, 3},
        {"a restore", [&] { state.restore(R"({"selectedMonitorChannel": 2, "monitorSettings": {}})"); }, 3},
        {"settings restored", [&] { state.applyMonitorSettings(changed, true); }, 3},
    };
    // The counts run on from step to step: 99 is clamped to 16, which differs from 9 and is the
    // second write, while the matrix build ignores the all-channels mode and leaves the count at
    // 2.
    for (const auto& step : steps) {
        step.make();
        EXPECT_EQ(writes, step.heard) << step.write;
    }
    EXPECT_EQ(heard.channels, std::vector<std::int64_t>{2});
    // One from the restore with empty settings and one from the settings applied as restored; the
    // direct write of the same settings adds none.
    EXPECT_EQ(heard.settings.size(), 2u);
}

TEST_F(SavedStateTest, AllChannelsModeInTheInspectorBuild) {
    struct Case {
        const char* state;
        bool expected;
    };
    const Case cases[] = {
        {R"({"allChannelsModeEnabled": true})", true},   {R"({"allChannelsModeEnabled": "yes"})", true},
        {R"({"allChannelsModeEnabled": "1"})", true},     {R"({"allChannelsModeEnabled": " +0007"})", true},
        {R"({"allChannelsModeEnabled": "True"})", true},  {R"({"allChannelsModeEnabled": 0.5})", true},
        {R"({"allChannelsModeEnabled": 0})", false},      {R"({"allChannelsModeEnabled": "no"})", false},
        {R"({"allChannelsModeEnabled": "000"})", false},  {R"({"allChannelsModeEnabled": [true]})", false},
        {R"({"selectedMonitorChannel": 3})", false},      {"{}", false},
        {"not json", false},                              {"", false},
    };
    for (const auto& c : cases) {
        auto& state = make(AUv3ProductVariant::inspector);
        // Starting from on makes a fall to off visible as an announced change. Unlike the channel,
        // a missing key or unreadable text does not keep the held value but switches the mode off.
        state.setAllChannelsModeEnabled(true);
        heard = {};
        state.restore(c.state);
        EXPECT_EQ(state.allChannelsModeEnabled(), c.expected) << c.state;
        EXPECT_EQ(heard.allChannels, c.expected ? std::vector<bool>{} : std::vector<bool>{false}) << c.state;
    }
}

TEST_F(SavedStateTest, MatrixBuildsNeitherReadNorWriteTheAllChannelsMode) {
    auto& state = make(AUv3ProductVariant::matrix16);
    state.restore(R"({"allChannelsModeEnabled": true})");
    EXPECT_FALSE(state.allChannelsModeEnabled());
    EXPECT_TRUE(heard.allChannels.empty());
    EXPECT_FALSE(Json::parse(state.save()).contains("allChannelsModeEnabled"));
    EXPECT_TRUE(Json::parse(make(AUv3ProductVariant::inspector).save()).contains("allChannelsModeEnabled"));
}

TEST_F(SavedStateTest, SettingsAreRestoredNormalisedForTheBuild) {
    auto& sixteen = make(AUv3ProductVariant::matrix16);
    AUv3MonitorSettings wide = sixteen.monitorSettings();
    wide.channelLabels = {{2, "Bass"}};
    sixteen.applyMonitorSettings(wide, false);
    const std::string saved = sixteen.save();

    auto& eight = make(AUv3ProductVariant::matrix);
    eight.restore(saved);
    ASSERT_EQ(heard.settings.size(), 1u);
    // The state saved by the 16-channel build is cut to the eight channels this one has; the label
    // of channel 2 lies within them and survives.
    EXPECT_EQ(eight.monitorSettings().visibleChannels, (ChannelList{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(eight.monitorSettings().channelLabels, (ChannelLabels{{2, "Bass"}}));
    EXPECT_EQ(heard.settings[0], eight.monitorSettings());

    // The same settings given as JSON text restore the same way; text that is no JSON, settings of
    // a wrong kind and other values change nothing.
    auto& fromText = make(AUv3ProductVariant::matrix);
    const Json settingsObject = Json::parse(saved)["monitorSettings"];
    fromText.restore(Json({{"monitorSettings", settingsObject.dump()}}).dump());
    EXPECT_EQ(fromText.monitorSettings(), eight.monitorSettings());
    for (const char* bad : {R"({"monitorSettings": "{not json"})", R"({"monitorSettings": {"visibleChannels": "1"}})",
                            R"({"monitorSettings": 5})", R"({"monitorSettings": null})"}) {
        auto& state = make(AUv3ProductVariant::matrix);
        // States made earlier in this test have announced settings into the same heard.
        heard = {};
        state.restore(bad);
        EXPECT_TRUE(heard.settings.empty()) << bad;
        EXPECT_EQ(state.monitorSettings(),
                  AUv3MonitorSettings::normalized(AUv3MonitorSettings::defaultSettings(), AUv3ProductVariant::matrix));
    }
}

TEST_F(SavedStateTest, SavedStateHoldsExactlyTheKnownKeysAndRoundTrips) {
    auto& state = make(AUv3ProductVariant::inspector);
    state.setSelectedMonitorChannel(12);
    state.setAllChannelsModeEnabled(true);
    AUv3MonitorSettings settings = state.monitorSettings();
    // 12 before 3 shows that the order of the list survives the round trip.
    settings.visibleChannels = {12, 3};
    settings.channelLabels = {{12, "Ünïcödé ✓"}};
    state.applyMonitorSettings(settings, false);

    const std::string saved = state.save();
    // The ordered parser keeps the keys as written; the plain one would sort them and hide the
    // order the test compares.
    const auto json = nlohmann::ordered_json::parse(saved);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"selectedMonitorChannel", "allChannelsModeEnabled", "monitorSettings"}));

    auto& fresh = make(AUv3ProductVariant::inspector);
    fresh.restore(saved);
    EXPECT_EQ(fresh.save(), saved);
    // Only the restore into fresh announced anything; the setup above used direct writes.
    EXPECT_EQ(heard.channels, std::vector<std::int64_t>{12});
    EXPECT_EQ(heard.allChannels, std::vector<bool>{true});
    EXPECT_EQ(fresh.monitorSettings().visibleChannels, (ChannelList{12, 3}));
}

} // namespace
} // namespace torvane

/*
 * Covers the monitor settings from three sides: normalising them for a product variant, writing
 * them to JSON, and reading JSON back. Normalising adapts the channel list and display mode to the
 * variant, while encoding and decoding make repairs of their own, such as filling a short
 * controller list. Decoding replaces values it does not know but rejects a document whose values
 * have the wrong JSON kind. The last tests call the shared list, label and bend-range helpers
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audiounit/engine/AUv3MonitorSettings.h"

namespace torvane {
namespace {

using Json = nlohmann::json;

// Stores the list as given, without any repair, so that normalised receives the untidy input.
AUv3MonitorSettings withChannels(ChannelList channels) {
    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    settings.visibleChannels = std::move(channels);
    return settings;
}

TEST(AUv3MonitorSettings, NormalisingForEachBuild) {
    struct Case {
        AUv3ProductVariant variant;
        ChannelList given;
        ChannelList expected;
        AUv3DisplayMode mode;
    };
    // Repeats and numbers outside 1 to 16 are dropped, and an empty result becomes all channels.
    // The list is then cut to eight, or sixteen for matrix16, and the matrix variants sort what is
    // left. Cutting comes first: 16 down to 7 is cut to 16 to 9 and then sorted, whereas sorting
    // first would give 7 to 14.
    const Case cases[] = {
        {AUv3ProductVariant::matrix, AUv3MonitorSettings::allChannels(), {1, 2, 3, 4, 5, 6, 7, 8}, AUv3DisplayMode::multi},
        {AUv3ProductVariant::matrix16, AUv3MonitorSettings::allChannels(), AUv3MonitorSettings::allChannels(),
         AUv3DisplayMode::multi},
        {AUv3ProductVariant::inspector, AUv3MonitorSettings::allChannels(), {1, 2, 3, 4, 5, 6, 7, 8},
         AUv3DisplayMode::single},
        {AUv3ProductVariant::matrix, {12, 3, 12, 20, 9}, {3, 9, 12}, AUv3DisplayMode::multi},
        {AUv3ProductVariant::inspector, {12, 3, 12, 20, 9}, {12, 3, 9}, AUv3DisplayMode::single},
        {AUv3ProductVariant::matrix16, {16, 0, 2}, {2, 16}, AUv3DisplayMode::multi},
        {AUv3ProductVariant::matrix, {}, {1, 2, 3, 4, 5, 6, 7, 8}, AUv3DisplayMode::multi},
        {AUv3ProductVariant::matrix16, {99}, AUv3MonitorSettings::allChannels(), AUv3DisplayMode::multi},
        {AUv3ProductVariant::matrix, {16, 15, 14, 13, 12, 11, 10, 9, 8, 7}, {9, 10, 11, 12, 13, 14, 15, 16},
         AUv3DisplayMode::multi},
    };
    for (const auto& c : cases) {
        const auto normalized = AUv3MonitorSettings::normalized(withChannels(c.given), c.variant);
        EXPECT_EQ(normalized.visibleChannels, c.expected) << static_cast<int>(c.variant);
        // The mode follows from the variant alone; all cases start from the same default settings.
        EXPECT_EQ(normalized.displayMode, c.mode);
        EXPECT_EQ(normalized.version, 3);
    }
}

TEST(AUv3MonitorSettings, NormalisingRepairsNamesAndRangesAndKeepsTheRest) {
    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    settings.channelLabels = {{3, "  Bass \n"}, {17, "Lead"}, {4, " "}, {5, std::string(30, 'x')}};
    // A four-semitone source range is not accepted and falls back to two. The meter range is a
    // separate setting and keeps its 48.
    settings.sourcePitchBendRange = PitchBendDisplayRange::semitones4;
    settings.pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones48;
    settings.watchedCCNumbers = {5};
    settings.channelOrder = AUv3ChannelOrder::reverse;
    const auto normalized = AUv3MonitorSettings::normalized(settings, AUv3ProductVariant::matrix);
    EXPECT_EQ(normalized.channelLabels, (ChannelLabels{{3, "Bass"}, {5, std::string(24, 'x')}}));
    EXPECT_EQ(normalized.sourcePitchBendRange, PitchBendDisplayRange::semitones2);
    EXPECT_EQ(normalized.pitchBendMeterDisplayRange, PitchBendDisplayRange::semitones48);
    // Normalising leaves this one-entry list alone; it is encoding and decoding that bring the
    // list up to eight.
    EXPECT_EQ(normalized.watchedCCNumbers, std::vector<std::int64_t>{5});
    EXPECT_EQ(normalized.channelOrder, AUv3ChannelOrder::reverse);
}

TEST(AUv3MonitorSettings, EncodingWritesTheEighteenKeysInOrder) {
    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    settings.version = 9;
    settings.visibleChannels = {4, 4, 2};
    settings.channelLabels = {{2, " Keys "}};
    settings.watchedCCNumbers = {74, 74, 200};
    const auto json = encodeMonitorSettings(settings);
    std::vector<std::string> keys;
    // A plain nlohmann::json object sorts its keys, so this order holds only while
    // encodeMonitorSettings returns a type that keeps insertion order.
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "version", "displayMode", "visibleChannels", "multiChannelLayout", "channelOrder",
                        "channelLabels", "showNoteEvents", "showControlChangeEvents", "showProgramChangeEvents",
                        "showPitchBendEvents", "showPressureEvents", "showSystemEvents", "showEmptyCCRows",
                        "watchedCCNumbers", "watchedCCLabelStyle", "sourcePitchBendRange",
                        "pitchBendMeterDisplayRange", "advancedPitchBendMeterScalingEnabled"}));
    // The version in the settings is ignored: 9 goes in and 3 is written.
    EXPECT_EQ(json["version"], 3);
    // Encoding drops the repeated 4 but does not sort, so 4 stays ahead of 2.
    EXPECT_EQ(json["visibleChannels"], Json::array({4, 2}));
    EXPECT_EQ(json["channelLabels"], Json({{"2", "Keys"}}));
    // The second 74 is dropped and 200 is clamped to 127. The defaults not yet present then fill
    // the list in their own order until it holds eight.
    EXPECT_EQ(json["watchedCCNumbers"], Json::array({74, 127, 1, 2, 7, 11, 16, 17}));
    EXPECT_EQ(json["watchedCCLabelStyle"], "nameAndCCNumber");
    EXPECT_EQ(json["sourcePitchBendRange"], "semitones2");
}

TEST(AUv3MonitorSettings, EncodedNormalisedSettingsDecodeEqual) {
    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    settings.visibleChannels = {9, 3, 5};
    settings.multiChannelLayout = MultiChannelMonitorLayout::vertical;
    settings.channelOrder = AUv3ChannelOrder::reverse;
    settings.channelLabels = {{1, "Kick"}, {16, "Strings 🎻"}};
    settings.showPressureEvents = false;
    settings.showEmptyCCRows = false;
    // Nine different numbers within range need no repair. Normalising does not touch this list, so
    // one that encoding would change could not come back equal.
    settings.watchedCCNumbers = {7, 10, 1, 2, 11, 16, 17, 64, 74};
    settings.watchedCCLabelStyle = MonitorWatchedCCLabelStyle::ccNumber;
    settings.sourcePitchBendRange = PitchBendDisplayRange::semitones48;
    settings.pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones12;
    settings.advancedPitchBendMeterScalingEnabled = true;
    for (const auto variant : {AUv3ProductVariant::inspector, AUv3ProductVariant::matrix, AUv3ProductVariant::matrix16}) {
        const auto normalized = AUv3MonitorSettings::normalized(settings, variant);
        // Goes through text and a fresh parse, not just the JSON tree, so the emoji in a label
        // must survive being written and read as well.
        const auto decoded = decodeMonitorSettings(Json::parse(encodeMonitorSettings(normalized).dump()));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, normalized);
    }
}

TEST(AUv3MonitorSettings, DecodingIsLenientAboutTextsAndStrictAboutKinds) {
    const auto decode = [](const char* text) { return decodeMonitorSettings(Json::parse(text)); };

    // Keys that are absent take their defaults, an unknown key is ignored, and the stored version
    // does not carry over.
    const auto onlyNotes = decode(R"({"showNoteEvents": false, "version": 7, "unknownKey": [1]})");
    ASSERT_TRUE(onlyNotes.has_value());
    AUv3MonitorSettings expected = AUv3MonitorSettings::defaultSettings();
    expected.showNoteEvents = false;
    EXPECT_EQ(*onlyNotes, expected);

    // Unknown texts fall back to a default instead of failing, and names must match in case.
    // displayMode appears twice; the parser keeps the last value, and null is treated like a
    // missing key.
    const auto repaired = decode(R"({"sourcePitchBendRange": "semitones4", "pitchBendMeterDisplayRange": "noBends",
        "watchedCCLabelStyle": "nameAndCCNumbers", "displayMode": "Multi", "channelOrder": "reverse",
        "visibleChannels": [5, 5, 0, 3], "watchedCCNumbers": [74, 74, 200], "displayMode": null})");
    ASSERT_TRUE(repaired.has_value());
    EXPECT_EQ(repaired->sourcePitchBendRange, PitchBendDisplayRange::semitones2);
    EXPECT_EQ(repaired->pitchBendMeterDisplayRange, PitchBendDisplayRange::semitones2);
    EXPECT_EQ(repaired->watchedCCLabelStyle, MonitorWatchedCCLabelStyle::nameAndCCNumber);
    EXPECT_EQ(repaired->displayMode, AUv3DisplayMode::single);
    EXPECT_EQ(repaired->channelOrder, AUv3ChannelOrder::reverse);
    EXPECT_EQ(repaired->visibleChannels, (ChannelList{5, 3}));
    EXPECT_EQ(repaired->watchedCCNumbers, (std::vector<std::int64_t>{74, 127, 1, 2, 7, 11, 16, 17}));

    // An explicitly empty channel list means all channels, just as it does when normalising.
    const auto kept = decode(R"({"sourcePitchBendRange": "semitones48", "visibleChannels": []})");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->sourcePitchBendRange, PitchBendDisplayRange::semitones48);
    EXPECT_EQ(kept->visibleChannels, AUv3MonitorSettings::allChannels());

    // Keys are read as whole numbers, so "+5" is channel 5. A number outside 1 to 16 only loses
    // its own entry, while the key "x" in the list below fails the whole document.
    const auto labels = decode(R"({"channelLabels": {"3": "  Bass  ", "17": "Lead", "4": " ", "+5": "Pad"}})");
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(labels->channelLabels, (ChannelLabels{{3, "Bass"}, {5, "Pad"}}));

    // A wrong kind rejects everything, even when it is one element of a list. 2.5 is not a whole
    // number, 0 is not a boolean, and 18446744073709551615 does not fit a signed 64-bit integer.
    for (const char* wrong : {R"({"visibleChannels": "1,2"})", R"({"visibleChannels": [1, 2.5]})",
                              R"({"visibleChannels": [1, true]})", R"({"showNoteEvents": 0})",
                              R"({"displayMode": 1})", R"({"channelLabels": {"x": "Bass"}})",
                              R"({"channelLabels": {"3": 3}})", R"({"channelLabels": [1]})",
                              R"({"watchedCCNumbers": [18446744073709551615]})", R"([1, 2])", R"("text")"}) {
        EXPECT_FALSE(decode(wrong).has_value()) << wrong;
    }
}

TEST(AUv3MonitorSettings, BendRangeRules) {
    EXPECT_EQ(validatedSourcePitchBendRange(PitchBendDisplayRange::semitones24), PitchBendDisplayRange::semitones24);
    // Validation takes a range and replaces one it does not accept with two semitones; the
    // decoding function below takes a name and returns nothing for an unknown one, leaving the
    // fallback to its caller.
    EXPECT_EQ(validatedSourcePitchBendRange(PitchBendDisplayRange::semitones36), PitchBendDisplayRange::semitones2);
    EXPECT_EQ(validatedSourcePitchBendRange(PitchBendDisplayRange::noBends), PitchBendDisplayRange::semitones2);
    EXPECT_EQ(decodedSourcePitchBendRange("semitones12"), PitchBendDisplayRange::semitones12);
    EXPECT_EQ(decodedSourcePitchBendRange("semitones8"), std::nullopt);
    EXPECT_EQ(decodedSourcePitchBendRange("Semitones12"), std::nullopt);
    EXPECT_EQ(decodedSourcePitchBendRange(std::nullopt), std::nullopt);
}

TEST(MonitorSelectionRules, ChannelListsLabelsAndControllers) {
    const ChannelList messy = {5, 0, 5, 17, 3, 2};
    EXPECT_EQ(orderedChannelList(messy, 2), (ChannelList{5, 3}));
    // The cut to two comes before the sort: {5, 3} becomes {3, 5}, whereas sorting first would
    // have kept 2 and 3.
    EXPECT_EQ(normalizedChannelList(messy, 2), (ChannelList{3, 5}));
    // The limit is raised to at least one, so a limit of 0 still keeps the first valid channel.
    EXPECT_EQ(orderedChannelList(messy, 0), (ChannelList{5}));
    EXPECT_EQ(orderedChannelList(messy, 99), (ChannelList{5, 3, 2}));

    std::string emoji;
    for (int i = 0; i < 24; ++i) {
        emoji += "👩‍👩‍👧";
    }
    // The limit of 24 counts visible characters, so the first name stays whole and the second
    // loses only its final x.
    EXPECT_EQ(normalizedChannelLabels({{1, emoji}, {2, emoji + "x"}}), (ChannelLabels{{1, emoji}, {2, emoji}}));

    EXPECT_EQ(normalizedWatchedCCNumbers(std::nullopt), defaultWatchedCCNumbers());
    EXPECT_EQ(normalizedWatchedCCNumbers(std::vector<std::int64_t>{74, 74, 200}),
              (std::vector<std::int64_t>{74, 127, 1, 2, 7, 11, 16, 17}));
    // Twelve numbers are cut to the first ten, the upper limit of the list.
    EXPECT_EQ(normalizedWatchedCCNumbers(std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74, 100, 101, 102, 103}),
              (std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74, 100, 101}));
    EXPECT_EQ(normalizedWatchedCCNumbers(std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74, -3}),
              (std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74, 0}));
    // The repeated 74 is dropped, but the list keeps its length of nine. All the defaults are
    // already present, so the gap takes the lowest unused number, 0.
    EXPECT_EQ(normalizedWatchedCCNumbers(std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74, 74}),
              (std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74, 0}));
}

} // namespace
} // namespace torvane

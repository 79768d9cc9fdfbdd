/*
 * Pins down the small value types behind the display settings: enums with stored texts, guitar
 * string labels, channel keys and event filters. A lookup that finds nothing gives an empty
 * optional and leaves the fallback to its caller. Guitar mode and the global filters each have a
 * stored and a running form, joined by fromPersisted and persisted; the guitar conversion clamps
 * and drops entries, so its two forms need not match. Several tests are tables in which a new edge
 * case is one more row.
 */
#include <gtest/gtest.h>

#include "app/persistence/ChannelFilter.h"
#include "app/persistence/ChannelGridLayout.h"
#include "app/persistence/ChannelKey.h"
#include "app/persistence/ChannelOrder.h"
#include "app/persistence/GlobalFilters.h"
#include "app/persistence/GuitarModeSettings.h"
#include "app/persistence/WatchedCCLabelStyle.h"

namespace torvane {
namespace {

TEST(DisplaySettingTypes, RawValuesMatchExactly) {
    // Coming back from its own text also proves the texts distinct: two values sharing one could
    // not both return.
    for (const ChannelOrder order : allChannelOrders) EXPECT_EQ(channelOrderFromRawValue(rawValue(order)), order);
    for (const auto layout : allChannelGridLayouts) EXPECT_EQ(channelGridLayoutFromRawValue(rawValue(layout)), layout);
    for (const auto style : allWatchedCCLabelStyles) EXPECT_EQ(watchedCCLabelStyleFromRawValue(rawValue(style)), style);
    // Stored records contain these literals. The round trip above would not notice a changed text,
    // so they are spelled out.
    EXPECT_EQ(rawValue(ChannelGridLayout::twoByEight), "2x8");
    EXPECT_EQ(rawValue(ChannelGridLayout::channelStack), "Channel Stack");

    for (const char* text : {"Ascending", "Descending", " ascending", "ascending ", ""}) {
        EXPECT_FALSE(channelOrderFromRawValue(text)) << text;
    }
    // "Vertical" is refused here although the legacy lookup below knows it: the two lookups are
    // separate, and this one neither trims nor ignores case.
    for (const char* text : {"2X8", " 2x8", "2x8 ", "Vertical", "channel stack"}) {
        EXPECT_FALSE(channelGridLayoutFromRawValue(text)) << text;
    }
    for (const char* text : {"NamesAndCCNumbers", "ccnumbersonly", "names"}) {
        EXPECT_FALSE(watchedCCLabelStyleFromRawValue(text)) << text;
    }
}

TEST(DisplaySettingTypes, LegacyLayoutNames) {
    for (const char* name : {"2x8", "2 x 8", "2\u00D78", "2\u00D78 Grid", "Horizontal", "8x2", "8 x 2", "8\u00D72",
                             "1x16", "1 x 16", "1\u00D716", "1\u00D716 Wide"}) {
        EXPECT_EQ(channelGridLayoutFromLegacyName(name), ChannelGridLayout::twoByEight) << name;
    }
    for (const char* name : {"Channel Stack", "Vertical"}) {
        EXPECT_EQ(channelGridLayoutFromLegacyName(name), ChannelGridLayout::channelStack) << name;
    }
    // Close but not listed: case, blanks, the letter x where the sign belongs and vice versa.
    for (const char* name : {"2X8", " 2x8", "2x8 ", "2x8 Grid", "1x16 Wide", "2 \u00D7 8", "vertical", "Stack", ""}) {
        EXPECT_FALSE(channelGridLayoutFromLegacyName(name)) << name;
    }
}

TEST(GuitarModeSettings, StringLabels) {
    struct Case {
        bool enabled;
        bool reversed;
        std::int64_t first;
        std::int64_t channel;
        std::optional<std::string> label;
    };
    const std::optional<std::string> none;
    // The offset is the channel minus the first one, and only 0 to 5 name a string. With first 3
    // and channel 5 the offset is 2, which is String 3 in plain order and 6 - 2 = String 4
    // reversed. The INT64_MIN and INT64_MAX rows are there because a plain signed subtraction of
    // the two overflows.
    for (const Case& c : std::initializer_list<Case>{
             {true, false, 1, 1, "String 1"},   {true, false, 1, 6, "String 6"},   {true, false, 1, 7, none},
             {true, true, 1, 1, "String 6"},    {true, true, 1, 6, "String 1"},    {true, true, 1, 7, none},
             {true, false, 11, 10, none},       {true, false, 11, 11, "String 1"}, {true, false, 11, 16, "String 6"},
             {true, true, 3, 5, "String 4"},    {false, false, 1, 1, none},        {true, false, 1, 0, none},
             {true, false, INT64_MIN, INT64_MAX, none}, {true, false, INT64_MAX, INT64_MIN, none},
         }) {
        GuitarModeSettings settings;
        settings.isEnabled = c.enabled;
        settings.reverseStringOrder = c.reversed;
        settings.highestStringChannel = c.first;
        EXPECT_EQ(settings.stringLabel(c.channel), c.label) << c.first << " " << c.channel;
    }
}

TEST(GuitarModeSettings, CustomLabelsReplaceNumberedOnesOnlyWhenOn) {
    GuitarModeSettings settings;
    settings.highestStringChannel = 5;
    // The six strings cover channels 5 to 10, so the label for 12 lies outside and is not used.
    settings.customStringLabels = {{5, " Low E "}, {6, ""}, {12, "Outside"}};
    EXPECT_EQ(settings.stringLabel(5), std::nullopt) << "guitar mode off ignores custom labels too";
    settings.isEnabled = true;
    EXPECT_EQ(settings.stringLabel(5), " Low E ") << "custom labels are used unchanged";
    EXPECT_EQ(settings.stringLabel(6), "String 2") << "an empty custom label falls back to the number";
    EXPECT_EQ(settings.stringLabel(12), std::nullopt);
}

TEST(GuitarModeSettings, StoredFormConversions) {
    // "+3" and "03" both name channel 3, 17 is out of range, "4" has an empty label and "x" is no
    // number, so a single entry remains.
    PersistedGuitarModeSettings stored{true, true, 0, {{"+3", "A"}, {"03", "B"}, {"17", "C"}, {"4", ""}, {"x", "D"}}};
    const GuitarModeSettings settings = GuitarModeSettings::fromPersisted(stored);
    EXPECT_TRUE(settings.isEnabled);
    EXPECT_TRUE(settings.reverseStringOrder);
    EXPECT_EQ(settings.highestStringChannel, 1);
    ASSERT_EQ(settings.customStringLabels.size(), 1u);
    // Which of the two labels is kept is left open, so nothing should rely on it.
    const std::string& three = settings.customStringLabels.at(3);
    EXPECT_TRUE(three == "A" || three == "B") << "one of the two keys for channel 3 wins";

    stored.highestStringChannel = 12;
    // Six strings have to fit below channel 17: starting at 11 they end at 16, which makes 11 the
    // highest start.
    EXPECT_EQ(GuitarModeSettings::fromPersisted(stored).highestStringChannel, 11);
    stored.highestStringChannel = INT64_MIN;
    EXPECT_EQ(GuitarModeSettings::fromPersisted(stored).highestStringChannel, 1);

    GuitarModeSettings running;
    running.highestStringChannel = 40;  // written unchanged, clamped only when read back
    running.customStringLabels = {{1, "Low"}, {16, "High"}, {0, "Zero"}, {17, "Out"}, {2, ""}};
    const PersistedGuitarModeSettings written = running.persisted();
    EXPECT_EQ(written.highestStringChannel, 40);
    // Channels 0 and 17 and the empty label are dropped on writing, although the first channel
    // above is not corrected.
    EXPECT_EQ(written.customStringLabels, (std::map<std::string, std::string>{{"1", "Low"}, {"16", "High"}}));
}

TEST(ChannelKey, ReadsSignedDecimalKeysOfChannelsOneToSixteen) {
    struct Case {
        const char* key;
        std::optional<std::int64_t> channel;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"1", 1}, {"16", 16}, {"+5", 5}, {"05", 5}, {"0016", 16}, {"-0", {}}, {"0", {}}, {"17", {}}, {"-3", {}},
             {"x", {}}, {"", {}}, {"+", {}}, {"-", {}}, {"+-5", {}}, {" 5", {}}, {"5 ", {}}, {"5a", {}}, {"0x5", {}},
             {"5.0", {}}, {"\u0665", {}}, {"99999999999999999999", {}}, {"18446744073709551617", {}},
         }) {
        EXPECT_EQ(channelFromKey(c.key), c.channel) << c.key;
    }
    // Writing gives the plain form only, so a key read as "+5" comes back as "5".
    EXPECT_EQ(channelKey(7), "7");
    EXPECT_EQ(channelKey(16), "16");
}

TEST(Filters, GlobalFiltersPassByKindAndUnknownAlwaysPasses) {
    GlobalFilters none{false, false, false, false, false, false, false};
    for (const MIDIEventType type : allMIDIEventTypes) {
        EXPECT_EQ(none.allows(type), type == MIDIEventType::unknown) << rawValue(type);
        EXPECT_TRUE(GlobalFilters{}.allows(type));
    }
    GlobalFilters pressureOnly = none;
    // One flag governs two event types, polyphonic aftertouch and channel pressure.
    pressureOnly.pressure = true;
    EXPECT_TRUE(pressureOnly.allows(MIDIEventType::polyAftertouch));
    EXPECT_TRUE(pressureOnly.allows(MIDIEventType::channelPressure));
    EXPECT_FALSE(pressureOnly.allows(MIDIEventType::pitchBend));

    const GlobalFilters mixed{true, false, true, false, true, false, true};
    EXPECT_EQ(GlobalFilters::fromPersisted(mixed.persisted()), mixed);
    // The round trip would miss two fields swapped in both directions, so the stored form is also
    // compared by itself.
    EXPECT_EQ(mixed.persisted(), (PersistedGlobalFilters{true, false, true, false, true, false, true}));
}

TEST(Filters, ChannelFilterAllowsAllTenTypesByDefault) {
    const ChannelFilter filter;
    EXPECT_TRUE(filter.isVisible);
    for (const MIDIEventType type : allMIDIEventTypes) EXPECT_TRUE(filter.allowedTypes.contains(type));
    MIDIEventTypeSet fewer = MIDIEventTypeSet::all();
    fewer.erase(MIDIEventType::sysex);
    EXPECT_NE(fewer, MIDIEventTypeSet::all());
    EXPECT_FALSE(fewer.contains(MIDIEventType::sysex));
    // Naming a type twice leaves one member, and equality compares members.
    EXPECT_EQ((MIDIEventTypeSet{MIDIEventType::noteOn, MIDIEventType::noteOn}),
              (MIDIEventTypeSet{MIDIEventType::noteOn}));
}

} // namespace
} // namespace torvane

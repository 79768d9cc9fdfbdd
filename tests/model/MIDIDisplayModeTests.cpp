/*
 * Checks that each display mode is read back from the text it is stored as.
 */
#include <gtest/gtest.h>

#include "model/MIDIDisplayMode.h"

namespace torvane {
namespace {

TEST(MIDIDisplayMode, StoredAsItsRawValue) {
    EXPECT_EQ(rawValue(MIDIDisplayMode::humanReadable), "Readable");
    EXPECT_EQ(rawValue(MIDIDisplayMode::rawHex), "Hex");
    EXPECT_EQ(rawValue(MIDIDisplayMode::hybrid), "Hybrid");
    for (const auto mode : allMIDIDisplayModes) EXPECT_EQ(midiDisplayModeFromRawValue(rawValue(mode)), mode);
    // The match is exact: case, a trailing space or the enumerator's own name is enough to fail.
    for (const char* raw : {"readable", "humanReadable", "HEX", "", "Hybrid "}) {
        EXPECT_FALSE(midiDisplayModeFromRawValue(raw).has_value()) << raw;
    }
}

} // namespace
} // namespace torvane

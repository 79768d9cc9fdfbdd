/*
 * Restores settings and whole states from files and compares the saved text byte for byte, so a
 * changed key order, spacing or number format fails as well as a lost field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "audiounit/engine/AUv3SavedState.h"

// The files under fixtures/ were written by the plugin itself, with every settings field changed
// from its default. Restoring one and saving again must give the same bytes.
namespace torvane {
namespace {

std::string fixture(const std::string& name) {
    // Binary mode keeps line ends untranslated, which a comparison of bytes needs.
    std::ifstream file(std::string(TORVANE_AUDIOUNIT_FIXTURES) + "/" + name, std::ios::binary);
    if (!file) throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SavedStateFiles, SettingsWriteBackTheBytesTheyWereReadFrom) {
    const std::string bytes = fixture("written-monitor-settings.json");
    const auto settings = decodeMonitorSettings(nlohmann::json::parse(bytes));
    ASSERT_TRUE(settings.has_value());
    // With default settings in the file, a decoder that ignored its input could still pass the
    // comparison below.
    ASSERT_NE(*settings, AUv3MonitorSettings::defaultSettings());
    EXPECT_EQ(encodeMonitorSettings(*settings).dump(), bytes);
}

TEST(SavedStateFiles, EachBuildsStateWritesBackTheBytesItWasRestoredFrom) {
    const std::pair<AUv3ProductVariant, const char*> builds[] = {{AUv3ProductVariant::inspector, "x1"},
                                                                 {AUv3ProductVariant::matrix, "x8"},
                                                                 {AUv3ProductVariant::matrix16, "x16"}};
    for (const auto& [variant, name] : builds) {
        const std::string bytes = fixture(std::string("written-saved-state-") + name + ".json");
        AUv3SavedState state(variant);
        state.restore(bytes);
        // Compared with a fresh state of the same variant, since the defaults are normalised for
        // each build.
        ASSERT_NE(state.monitorSettings(), AUv3SavedState(variant).monitorSettings()) << name;
        EXPECT_EQ(state.save(), bytes) << name;
    }
}

} // namespace
} // namespace torvane

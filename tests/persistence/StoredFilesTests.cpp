#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/persistence/AppSettingsJson.h"
#include "app/persistence/SettingsStore.h"
#include "app/persistence/SetupStore.h"
#include "app/persistence/TorvaneSetupJson.h"
#include "platform/defaults/JsonFileUserDefaults.h"
#include "tests/support/TemporaryFolder.h"
#include "Fixtures.h"

// The files under fixtures/written-* were written by the application itself; every field of every
// record is present in them at least once. Reading one and writing it again must give the same
// bytes: the order of the keys, the form of each number and the escaping of each text included.
namespace torvane {
namespace {

using testing::fixture;

TEST(StoredFiles, RecordsWriteBackTheBytesTheyWereReadFrom) {
    for (const char* name : {"written-app-settings-full.json", "written-app-settings-sparse.json"}) {
        const std::string bytes = fixture(name);
        const auto settings = decodeAppSettings(bytes);
        ASSERT_TRUE(settings.has_value()) << name;
        EXPECT_EQ(encodeAppSettings(*settings), bytes) << name;
    }

    const std::string bytes = fixture("written-setups.json");
    const auto setups = decodeSetups(bytes);
    ASSERT_TRUE(setups.has_value());
    EXPECT_EQ(setups->size(), 3u);
    EXPECT_EQ(encodeSetups(*setups), bytes);
}

TEST(StoredFiles, DefaultsFileWritesBackTheBytesItWasReadFrom) {
    const std::string bytes = fixture("written-defaults.json");
    testing::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "defaults.json";
    std::filesystem::copy_file(std::string(TORVANE_PERSISTENCE_FIXTURES) + "/written-defaults.json", file);

    JsonFileUserDefaults defaults(file);
    SettingsStore settings(defaults);
    SetupStore setups(defaults);
    ASSERT_TRUE(settings.hasSavedDefaultSettings());
    ASSERT_NE(settings.loadDefaultSettings(), AppSettings::factoryDefault());

    // Everything is read and saved again, each save rewriting the whole file; the stored setup
    // list also holds one record that does not decode, which is written back after the others.
    ASSERT_FALSE(settings.saveDefaultSettings(settings.loadDefaultSettings()));
    ASSERT_FALSE(settings.savePitchBendDisplayRange(settings.loadPitchBendDisplayRange()));
    ASSERT_FALSE(settings.savePitchBendMeterDisplayRange(settings.loadPitchBendMeterDisplayRange()));
    ASSERT_FALSE(
        settings.saveAdvancedPitchBendMeterScalingEnabled(settings.loadAdvancedPitchBendMeterScalingEnabled()));
    ASSERT_FALSE(settings.saveWatchedCCNumbers(settings.loadWatchedCCNumbers()));
    ASSERT_FALSE(settings.saveWatchedCCLabelStyle(settings.loadWatchedCCLabelStyle()));
    ASSERT_FALSE(settings.saveChannelLabels(settings.loadChannelLabels()));
    ASSERT_FALSE(settings.saveChannelVisibility(settings.loadChannelVisibility()));
    ASSERT_FALSE(settings.saveSelectedPanicDestinationID(settings.loadSelectedPanicDestinationID()));
    ASSERT_FALSE(settings.savePinWindow(settings.loadPinWindow()));
    const auto loaded = setups.loadUserSetups();
    ASSERT_EQ(loaded.size(), 3u);
    ASSERT_FALSE(setups.saveUserSetups(loaded));

    std::ifstream written(file, std::ios::binary);
    const std::string writtenBytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(writtenBytes, bytes);
}

} // namespace
} // namespace torvane

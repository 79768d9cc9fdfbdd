/*
 * Checks the defaults store that keeps its values in a JSON file: what survives closing and
 * reopening, and what happens to files and entries it cannot read. Calls to set and remove return
 * an optional error, so a false result means success. Reading never alters the file; the first
 * write is what moves an unreadable file aside, and a failed write leaves the old file as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/defaults/JsonFileUserDefaults.h"
#include "platform/io/AtomicFile.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace torvane {
namespace {

using testing::TemporaryFolder;

std::string contentsOf(const std::filesystem::path& path) { return readWholeFile(path).contents.value_or("<none>"); }

// The temporary stream closes at the end of the statement, so the text is on disk before a store
// opens the file.
void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(JsonFileUserDefaults, ANewStoreOverTheSameFileReadsWhatTheOldOneWrote) {
    TemporaryFolder folder;
    // The two folders in between do not exist yet, so the store has to create them.
    const auto path = folder / "nested" / "Torvane" / "defaults.json";
    // "$odd" starts with the same sign as the "$data" key that marks encoded bytes in the file,
    // and must still come back as an ordinary label.
    const DefaultsValue::Dictionary labels{{"1", "Bass"}, {"$odd", "kept"}, {"16", "Lead"}};
    {
        // The first store is destroyed at the end of this block, so the values checked afterwards
        // can only have come from the file.
        JsonFileUserDefaults defaults(path);
        EXPECT_FALSE(defaults.foundUnreadableFile());
        ASSERT_FALSE(defaults.set("bool", false));
        // The lowest 64-bit integer is written as a subtraction because its digits without the
        // sign do not fit a signed 64-bit literal.
        ASSERT_FALSE(defaults.set("int", std::int64_t{-9'223'372'036'854'775'807 - 1}));
        ASSERT_FALSE(defaults.set("real", 2.0));
        // JSON has no number for NaN, so the store needs another form for it. NaN never equals
        // itself, hence the isnan check after reopening.
        ASSERT_FALSE(defaults.set("nan", std::nan("")));
        ASSERT_FALSE(defaults.set("tiny", 5e-324));
        ASSERT_FALSE(defaults.set("text", "Grüße \u00D7"));
        // The length 9 covers the seven characters of JSON-like text, a zero byte and 0xFF, which
        // is not valid UTF-8. Such data must not be mistaken for JSON or text.
        ASSERT_FALSE(defaults.set("data", DefaultsValue::Data{std::string("{\"a\":1}\0\xFF", 9)}));
        ASSERT_FALSE(defaults.set("array", DefaultsValue::Array{1, "two", true, DefaultsValue::Array{}}));
        ASSERT_FALSE(defaults.set("labels", labels));
        ASSERT_FALSE(defaults.set("gone", 1));
        ASSERT_FALSE(defaults.remove("gone"));
    }
    JsonFileUserDefaults reopened(path);
    EXPECT_EQ(*reopened.find("bool"), DefaultsValue(false));
    EXPECT_EQ(*reopened.find("int"), DefaultsValue(std::int64_t{-9'223'372'036'854'775'807 - 1}));
    // A whole real such as 2.0 must come back as a real and not as the integer 2.
    ASSERT_TRUE(reopened.find("real")->real());
    EXPECT_EQ(*reopened.find("real")->real(), 2.0);
    ASSERT_TRUE(reopened.find("nan")->real());
    EXPECT_TRUE(std::isnan(*reopened.find("nan")->real()));
    EXPECT_EQ(*reopened.find("tiny"), DefaultsValue(5e-324));
    EXPECT_EQ(*reopened.find("text"), DefaultsValue("Grüße \u00D7"));
    EXPECT_EQ(*reopened.find("data"), DefaultsValue(DefaultsValue::Data{std::string("{\"a\":1}\0\xFF", 9)}));
    EXPECT_EQ(*reopened.find("array"), DefaultsValue(DefaultsValue::Array{1, "two", true, DefaultsValue::Array{}}));
    EXPECT_EQ(*reopened.find("labels"), DefaultsValue(labels));
    EXPECT_FALSE(reopened.contains("gone"));
}

TEST(JsonFileUserDefaults, UnparsableFileIsMovedAsideBeforeTheFirstWrite) {
    TemporaryFolder folder;
    const auto path = folder / "defaults.json";
    // The text breaks off inside a literal, as a half-written file would.
    writeText(path, "{\"Torvane.pinWindow\": tru");
    ManualWallClock clock(WallTime::fromUnixSeconds(1'773'465'128.5));  // 2026-03-14 05:12:08 UTC

    JsonFileUserDefaults defaults(path, clock);
    EXPECT_TRUE(defaults.foundUnreadableFile());
    EXPECT_FALSE(defaults.contains("Torvane.pinWindow"));
    EXPECT_EQ(contentsOf(path), "{\"Torvane.pinWindow\": tru") << "reading alone changes nothing";

    ASSERT_FALSE(defaults.set("Torvane.pinWindow", true));
    // The name adds the UTC time in whole seconds to the file name, so the clock's half second is
    // dropped.
    const auto aside = folder / "defaults.json.unreadable-20260314T051208Z";
    ASSERT_EQ(defaults.setAsideFile(), aside);
    EXPECT_EQ(contentsOf(aside), "{\"Torvane.pinWindow\": tru");
    EXPECT_EQ(*JsonFileUserDefaults(path).find("Torvane.pinWindow"), DefaultsValue(true));

    // A second unreadable file in the same second gets a name of its own.
    writeText(path, "[1, 2]");
    // "[1, 2]" is valid JSON but not an object, and counts as unreadable too. Removing a key that
    // is not there is still enough to move the file aside, and the suffix "-2" keeps the earlier
    // copy from being replaced.
    JsonFileUserDefaults again(path, clock);
    EXPECT_TRUE(again.foundUnreadableFile());
    ASSERT_FALSE(again.remove("anything"));
    EXPECT_EQ(again.setAsideFile(), folder / "defaults.json.unreadable-20260314T051208Z-2");
    EXPECT_EQ(contentsOf(aside), "{\"Torvane.pinWindow\": tru");
}

TEST(JsonFileUserDefaults, EntriesThatAreNotOurValuesAreKeptAndWrittenBack) {
    TemporaryFolder folder;
    const auto path = folder / "defaults.json";
    // None of the first four entries fits a value kind: null, an integer above the signed 64-bit
    // range, bytes that are not Base64, and an array holding null. They are hidden from lookups,
    // but the rest of the file stays usable.
    writeText(path, R"({"null": null, "huge": 18446744073709551615, "badData": {"$data": "!!"},
                        "nested": [1, null], "fine": 3})");
    JsonFileUserDefaults defaults(path);
    EXPECT_FALSE(defaults.foundUnreadableFile());
    EXPECT_EQ(*defaults.find("fine"), DefaultsValue(3));
    for (const char* key : {"null", "huge", "badData", "nested"}) EXPECT_FALSE(defaults.contains(key)) << key;

    ASSERT_FALSE(defaults.set("fine", 4));
    // Setting a key whose kept entry was hidden replaces that entry, while the other hidden ones
    // are written back unchanged.
    ASSERT_FALSE(defaults.set("null", "replaced"));
    const auto written = nlohmann::json::parse(contentsOf(path));
    EXPECT_EQ(written["huge"], 18446744073709551615ull);
    EXPECT_EQ(written["badData"]["$data"], "!!");
    EXPECT_EQ(written["nested"], nlohmann::json::parse("[1, null]"));
    EXPECT_EQ(written["null"], "replaced");
    EXPECT_EQ(written["fine"], 4);
}

TEST(JsonFileUserDefaults, WriteIntoReadOnlyFolderIsReportedAndKeepsTheOldFile) {
    TemporaryFolder folder;
    const auto path = folder / "defaults.json";
    JsonFileUserDefaults defaults(path);
    ASSERT_FALSE(defaults.set("kept", 1));
    const std::string before = contentsOf(path);
    {
        // The folder is read-only just for this block, so the later write can succeed.
        testing::ReadOnlyFolder readOnly(folder.path());
        const auto error = defaults.set("kept", 2);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorNumber, EACCES);
    }
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(*defaults.find("kept"), DefaultsValue(2)) << "the running application keeps the new value";
    // Writing "other" stores the whole set of values, which is how the 2 that failed earlier
    // reaches the file.
    EXPECT_FALSE(defaults.set("other", 3)) << "the next write stores both";
    EXPECT_EQ(*JsonFileUserDefaults(path).find("kept"), DefaultsValue(2));
}

TEST(JsonFileUserDefaults, UnreadableFileThatCannotBeMovedIsNeverOverwritten) {
    TemporaryFolder folder;
    const auto path = folder / "defaults.json";
    writeText(path, "not json");
    JsonFileUserDefaults defaults(path);
    {
        testing::ReadOnlyFolder readOnly(folder.path());
        // The old file cannot be moved in a read-only folder, so the write must fail rather than
        // replace it. The same call succeeds once the folder is writable, after moving the file
        // aside.
        EXPECT_TRUE(defaults.set("k", 1));
    }
    EXPECT_EQ(contentsOf(path), "not json");
    EXPECT_FALSE(defaults.set("k", 1));
    EXPECT_TRUE(defaults.setAsideFile());
}

TEST(JsonFileUserDefaults, DefaultPathFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/custom/config", 1);
    EXPECT_EQ(JsonFileUserDefaults::defaultPath(), "/custom/config/Torvane/defaults.json");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative path in the variable is ignored in favour of .config under the home folder, which
    // can be checked only if HOME is set.
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_EQ(JsonFileUserDefaults::defaultPath(),
                  std::filesystem::path(home) / ".config" / "Torvane" / "defaults.json");
    }
    // A variable that was unset is removed again, not left empty, so later tests see the
    // environment they started with.
    if (saved != nullptr) {
        ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
} // namespace torvane

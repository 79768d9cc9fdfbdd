/*
 * Runs the same checks against the in-memory store and the JSON file store, so that either can
 * stand in for the other behind UserDefaults. The test parameter picks the store in SetUp, and the
 * tests reach it only through the interface.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/defaults/JsonFileUserDefaults.h"
#include "tests/support/TemporaryFolder.h"

namespace torvane {
namespace {

// What every implementation must do, run against each.
class UserDefaultsContract : public ::testing::TestWithParam<bool> {
protected:
    // True selects the file store, in a temporary folder of its own for each test, so no values
    // carry over.
    void SetUp() override {
        if (GetParam()) {
            defaults_ = std::make_unique<JsonFileUserDefaults>(folder_ / "defaults.json");
        } else {
            defaults_ = std::make_unique<InMemoryUserDefaults>();
        }
    }
    UserDefaults& defaults() { return *defaults_; }

private:
    // Declared before the store so that it is destroyed after it, and the folder outlives the
    // store that uses it.
    testing::TemporaryFolder folder_;
    std::unique_ptr<UserDefaults> defaults_;
};

TEST_P(UserDefaultsContract, SetFindRemove) {
    EXPECT_EQ(defaults().find("k"), nullptr);
    EXPECT_FALSE(defaults().set("k", 5));
    ASSERT_NE(defaults().find("k"), nullptr);
    EXPECT_EQ(*defaults().find("k"), DefaultsValue(5));
    // Setting an existing key may change its kind; the integer is replaced by text.
    EXPECT_FALSE(defaults().set("k", "text"));
    EXPECT_EQ(*defaults().find("k")->text(), "text");
    EXPECT_FALSE(defaults().remove("k"));
    EXPECT_FALSE(defaults().contains("k"));
    // Removing an absent key is a success, not an error.
    EXPECT_FALSE(defaults().remove("never there"));
}

// The values look alike on purpose: 1, 1.0, "1" as text and "1" as data. Each must answer to its
// own kind, with no conversion between them.
TEST_P(UserDefaultsContract, KindsStayDistinct) {
    ASSERT_FALSE(defaults().set("bool", true));
    ASSERT_FALSE(defaults().set("int", 1));
    ASSERT_FALSE(defaults().set("text", "1"));
    ASSERT_FALSE(defaults().set("data", DefaultsValue::Data{"1"}));
    ASSERT_FALSE(defaults().set("real", 1.0));
    EXPECT_TRUE(defaults().find("bool")->boolean());
    EXPECT_FALSE(defaults().find("bool")->integer());
    EXPECT_TRUE(defaults().find("int")->integer());
    EXPECT_FALSE(defaults().find("int")->boolean());
    EXPECT_FALSE(defaults().find("int")->real());
    EXPECT_TRUE(defaults().find("text")->text());
    EXPECT_FALSE(defaults().find("text")->data());
    EXPECT_TRUE(defaults().find("data")->data());
    EXPECT_FALSE(defaults().find("data")->text());
    EXPECT_TRUE(defaults().find("real")->real());
    EXPECT_FALSE(defaults().find("real")->integer());
}

// The names replace the parameter's index in the test names, so a failure shows which store it
// concerns.
INSTANTIATE_TEST_SUITE_P(Implementations, UserDefaultsContract, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "JsonFile" : "InMemory"; });

} // namespace
} // namespace torvane

/*
 * Keeps the values in a map and reports success for every change, as nothing is stored outside the
 * object.
 */
#pragma once

#include "platform/defaults/UserDefaults.h"

namespace torvane {

// User defaults that live only as long as the object; for tests.
class InMemoryUserDefaults final : public UserDefaults {
public:
    const DefaultsValue* find(std::string_view key) const override {
        const auto found = values_.find(key);
        return found == values_.end() ? nullptr : &found->second;
    }
    // Replaces the value under an existing key, or adds the key.
    std::optional<IoError> set(std::string_view key, DefaultsValue value) override {
        values_.insert_or_assign(std::string(key), std::move(value));
        return std::nullopt;
    }
    // Removing a key that is not there also succeeds and changes nothing.
    std::optional<IoError> remove(std::string_view key) override {
        if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
        return std::nullopt;
    }

    const DefaultsValue::Dictionary& all() const { return values_; }

private:
    DefaultsValue::Dictionary values_;
};

} // namespace torvane

#pragma once

#include <optional>
#include <string_view>

#include "platform/defaults/DefaultsValue.h"
#include "platform/io/IoError.h"

namespace torvane {

// The application's preferences: values of several kinds under text keys, kept between
// launches. Used from one thread (the main thread). A write changes the value at once; an
// implementation that keeps the values somewhere returns the error when storing them failed
// (the value in memory is changed all the same).
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The value under the key, or null when there is none. Valid until the next change.
    virtual const DefaultsValue* find(std::string_view key) const = 0;
    virtual std::optional<IoError> set(std::string_view key, DefaultsValue value) = 0;
    virtual std::optional<IoError> remove(std::string_view key) = 0;

    bool contains(std::string_view key) const { return find(key) != nullptr; }
};

} // namespace torvane

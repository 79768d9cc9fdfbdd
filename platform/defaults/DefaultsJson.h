#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/defaults/DefaultsValue.h"

namespace torvane {

// The JSON form of a defaults value. Booleans, integers, texts and arrays are plain JSON;
// floating-point numbers always carry a fraction or exponent ("2.0"), so they read back as
// numbers and not as integers. Kinds that JSON lacks are objects with one tag key:
//   data                                   {"$data": "<base64>"}
//   a number that is not finite            {"$double": "nan" | "inf" | "-inf"}
//   a dictionary with a key starting "$"   {"$dictionary": {...}}
// Any other object is a dictionary.
nlohmann::json defaultsValueToJson(const DefaultsValue& value);

// The same as compact JSON text; texts that are not valid UTF-8 get replacement characters.
std::string defaultsValueToJsonText(const DefaultsValue& value);

// Null for JSON that no value writes: null, integers outside 64 bits, a malformed tag.
std::optional<DefaultsValue> defaultsValueFromJson(const nlohmann::json& json);

} // namespace torvane

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonRecord.h"
#include "platform/time/Uuid.h"
#include "platform/time/WallTime.h"

// The application's stored records: ordered JSON objects read strictly (Booleans are not numbers,
// 7.5 is not an integer, integers must fit in 64 bits), every key that is not optional required.
// Each record is a table of fields (platform/json/JsonRecord.h).
namespace torvane::json_fields {

using Json = nlohmann::ordered_json;
using TextMap = std::map<std::string, std::string>;
using BoolMap = std::map<std::string, bool>;

using json_record::decodeBool;
using json_record::decodeText;
using json_record::field;
using json_record::recordField;
using json_record::recordFromJson;
using json_record::recordToJson;

// An integer, also one written with a zero fraction or an exponent (7.0, 1e2) up to 2^53.
std::optional<std::int64_t> decodeInt64(const Json& json);
std::optional<WallTime> decodeTime(const Json& json);
std::optional<Uuid> decodeUuid(const Json& json);

inline constexpr auto decodeInt64Array = json_record::arrayOf(decodeInt64);
inline constexpr auto decodeTextMap = json_record::objectOf(json_record::anyKey, decodeText);
inline constexpr auto decodeBoolMap = json_record::objectOf(json_record::anyKey, decodeBool);

} // namespace torvane::json_fields

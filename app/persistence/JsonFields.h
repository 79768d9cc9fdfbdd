#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/time/Uuid.h"
#include "platform/time/WallTime.h"

// Reading the fields of stored records strictly: a value must have the JSON kind of its field
// (Booleans are not numbers, 7.5 is not an integer, integers must fit in 64 bits), and a record
// fails as a whole when one of its fields fails.
namespace torvane::json_fields {

using Json = nlohmann::ordered_json;
using TextMap = std::map<std::string, std::string>;
using BoolMap = std::map<std::string, bool>;

// Value decoders: null when the JSON is not of the kind.
std::optional<bool> decodeBool(const Json& json);
// An integer, also one written with a zero fraction or an exponent (7.0, 1e2) up to 2^53.
std::optional<std::int64_t> decodeInt64(const Json& json);
std::optional<std::string> decodeText(const Json& json);
std::optional<WallTime> decodeTime(const Json& json);
std::optional<Uuid> decodeUuid(const Json& json);
std::optional<std::vector<std::int64_t>> decodeInt64Array(const Json& json);
std::optional<TextMap> decodeTextMap(const Json& json);
std::optional<BoolMap> decodeBoolMap(const Json& json);

// Collects the fields of one JSON object. Keys it is not asked for are ignored.
class FieldReader {
public:
    explicit FieldReader(const Json& json) : object_(json.is_object() ? &json : nullptr), ok_(object_ != nullptr) {}

    // A required field that is missing, null or fails to decode fails the record.
    template <typename T, typename Decode>
    void required(std::string_view key, T& out, Decode decode) {
        const Json* value = find(key);
        if (value == nullptr || value->is_null()) {
            ok_ = false;
            return;
        }
        store(decode(*value), out);
    }

    // An optional field that is missing or null is absent; one that fails to decode fails the record.
    template <typename T, typename Decode>
    void optional(std::string_view key, std::optional<T>& out, Decode decode) {
        out.reset();
        const Json* value = find(key);
        if (value == nullptr || value->is_null()) return;
        T decoded{};
        store(decode(*value), decoded);
        if (ok_) out = std::move(decoded);
    }

    // The record when every field read, else nothing.
    template <typename Record>
    std::optional<Record> result(Record&& record) const {
        if (!ok_) return std::nullopt;
        return std::forward<Record>(record);
    }

private:
    const Json* find(std::string_view key) const {
        if (object_ == nullptr) return nullptr;
        const auto found = object_->find(key);
        return found == object_->end() ? nullptr : &*found;
    }
    template <typename T>
    void store(std::optional<T>&& decoded, T& out) {
        if (decoded) {
            out = std::move(*decoded);
        } else {
            ok_ = false;
        }
    }

    const Json* object_;
    bool ok_;
};

// Writing: an object with room for its fields. Keys keep their order in a vector whose keys are
// const, so growing it would copy every nested value made so far.
inline Json objectWithRoom(std::size_t fields) {
    Json object = Json::object();
    object.get_ref<Json::object_t&>().reserve(fields);
    return object;
}

// Writing: an optional value goes in only when present.
template <typename T, typename Encode>
void putOptional(Json& object, const char* key, const std::optional<T>& value, Encode encode) {
    if (value) object[key] = encode(*value);
}

} // namespace torvane::json_fields

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// A record stored as one JSON object is declared once, as a table of its fields in key order:
//
//     constexpr auto filterFields = std::tuple{field("notes", &Filters::notes, decodeBool), ...};
//
// Writing puts each field under its key in that order; reading fills each member from its key.
// A std::optional member is written only when present and reads as absent when its key is missing
// or null. Values are read strictly: a value of the wrong JSON kind fails the whole record.
namespace torvane::json_record {

// What reading does with a key that is missing or null, for members that are not std::optional.
enum class Missing {
    failsRecord,
    keepsValue,  // the member keeps what it held
};

// Writes a value through nlohmann's own mapping of its type.
struct AsIs {
    template <typename T>
    const T& operator()(const T& value) const {
        return value;
    }
};

// `decode` maps the JSON value to std::optional<value>, nothing when it is of the wrong kind. It
// may also give std::optional<std::optional<value>>, whose inner nothing is a value of the right
// kind that this build does not know (a name from a newer version): the member keeps what it held.
// `encode` maps the value to what is written.
template <typename Record, typename Member, typename Decode, typename Encode>
struct Field {
    const char* key;
    Member Record::*member;
    Decode decode;
    Encode encode;
};

template <typename Record, typename Member, typename Decode, typename Encode = AsIs>
constexpr Field<Record, Member, Decode, Encode> field(const char* key, Member Record::*member, Decode decode,
                                                      Encode encode = {}) {
    return {key, member, decode, encode};
}

template <typename T>
struct Unwrapped {
    using type = T;
};
template <typename T>
struct Unwrapped<std::optional<T>> {
    using type = T;
};

// An object with room for its fields. In an ordered object the keys keep their order in a vector
// whose keys are const, so growing it would copy every nested value made so far.
template <typename Json>
Json objectWithRoom(std::size_t fields) {
    Json object = Json::object();
    auto& members = object.template get_ref<typename Json::object_t&>();
    if constexpr (requires { members.reserve(fields); }) members.reserve(fields);
    return object;
}

// Puts the fields of the table into the object, in table order.
template <typename Json, typename Record, typename... Fields>
void writeFields(Json& object, const Record& record, const std::tuple<Fields...>& fields) {
    const auto write = [&](const auto& field) {
        const auto& value = record.*field.member;
        if constexpr (requires { value.has_value(); }) {
            if (value) object[field.key] = field.encode(*value);
        } else {
            object[field.key] = field.encode(value);
        }
    };
    std::apply([&](const auto&... each) { (write(each), ...); }, fields);
}

template <typename Json = nlohmann::ordered_json, typename Record, typename... Fields>
Json recordToJson(const Record& record, const std::tuple<Fields...>& fields) {
    Json object = objectWithRoom<Json>(sizeof...(Fields));
    writeFields(object, record, fields);
    return object;
}

// Reads the keys of one JSON object into members; any failure fails the record, and keys that
// are not asked for are ignored.
template <typename Json>
class FieldReader {
public:
    FieldReader(const Json& json, Missing missing)
        : object_(json.is_object() ? &json : nullptr), missing_(missing), ok_(object_ != nullptr) {}

    template <typename T, typename Decode>
    void read(const char* key, T& out, const Decode& decode) {
        const Json* value = find(key);
        if (value == nullptr) {
            if (missing_ == Missing::failsRecord) ok_ = false;
            return;
        }
        store(decode(*value), out);
    }

    template <typename T, typename Decode>
    void read(const char* key, std::optional<T>& out, const Decode& decode) {
        out.reset();
        const Json* value = find(key);
        if (value == nullptr) return;
        T decoded{};
        store(decode(*value), decoded);
        if (ok_) out = std::move(decoded);
    }

    bool ok() const { return ok_; }

private:
    // The value under the key; null when it is missing or JSON null.
    const Json* find(const char* key) const {
        if (object_ == nullptr) return nullptr;
        const auto found = object_->find(key);
        return found == object_->end() || found->is_null() ? nullptr : &*found;
    }

    template <typename T>
    void store(std::optional<T>&& decoded, T& out) {
        if (decoded) {
            out = std::move(*decoded);
        } else {
            ok_ = false;
        }
    }
    template <typename T>
    void store(std::optional<std::optional<T>>&& decoded, T& out) {
        if (!decoded) {
            ok_ = false;
        } else if (*decoded) {
            out = std::move(**decoded);
        }
    }

    const Json* object_;
    Missing missing_;
    bool ok_;
};

// Fills the record from the object; false when it is not an object or a field fails.
template <typename Json, typename Record, typename... Fields>
bool readFields(const Json& json, Record& record, const std::tuple<Fields...>& fields, Missing missing) {
    FieldReader<Json> reader(json, missing);
    std::apply([&](const auto&... each) { (reader.read(each.key, record.*each.member, each.decode), ...); }, fields);
    return reader.ok();
}

// A record read from its table with every non-optional key required.
template <typename Record, typename Json, typename... Fields>
std::optional<Record> recordFromJson(const Json& json, const std::tuple<Fields...>& fields) {
    Record record;
    if (!readFields(json, record, fields, Missing::failsRecord)) return std::nullopt;
    return record;
}

// A field that holds a record of its own, read and written by that record's table.
template <typename Json = nlohmann::ordered_json, typename Record, typename Member, typename... Fields>
constexpr auto recordField(const char* key, Member Record::*member, const std::tuple<Fields...>& fields) {
    using Nested = typename Unwrapped<Member>::type;
    return field(
        key, member, [fields](const auto& json) { return recordFromJson<Nested>(json, fields); },
        [fields](const Nested& nested) { return recordToJson<Json>(nested, fields); });
}

// Value decoders, for any nlohmann JSON type.
inline constexpr auto decodeBool = [](const auto& json) -> std::optional<bool> {
    if (!json.is_boolean()) return std::nullopt;
    return json.template get<bool>();
};

inline constexpr auto decodeText = [](const auto& json) -> std::optional<std::string> {
    if (!json.is_string()) return std::nullopt;
    return json.template get<std::string>();
};

// An array whose elements all decode.
template <typename DecodeElement>
constexpr auto arrayOf(DecodeElement decodeElement) {
    return [decodeElement](const auto& json) {
        using Element = typename decltype(decodeElement(json))::value_type;
        std::optional<std::vector<Element>> values;
        if (!json.is_array()) return values;
        values.emplace().reserve(json.size());
        for (const auto& element : json) {
            auto value = decodeElement(element);
            if (!value) return decltype(values){};
            values->push_back(std::move(*value));
        }
        return values;
    };
}

// An object whose keys and values all decode, as a map.
template <typename DecodeKey, typename DecodeValue>
constexpr auto objectOf(DecodeKey decodeKey, DecodeValue decodeValue) {
    return [decodeKey, decodeValue](const auto& json) {
        using Key = typename decltype(decodeKey(std::string_view{}))::value_type;
        using Value = typename decltype(decodeValue(json))::value_type;
        std::optional<std::map<Key, Value>> map;
        if (!json.is_object()) return map;
        map.emplace();
        for (const auto& [text, element] : json.items()) {
            auto key = decodeKey(text);
            auto value = decodeValue(element);
            if (!key || !value) return decltype(map){};
            map->insert_or_assign(std::move(*key), std::move(*value));
        }
        return map;
    };
}

// Any key, as its text.
inline constexpr auto anyKey = [](std::string_view key) -> std::optional<std::string> { return std::string(key); };

} // namespace torvane::json_record

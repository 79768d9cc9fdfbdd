/*
 * Translates defaults values to JSON and back, calling itself for the elements of arrays and
 * dictionaries. Kinds without a JSON counterpart are wrapped in an object with one "$" key on the
 * way out, and such an object is unwrapped by its tag on the way in. One element that cannot be
 * read makes the whole enclosing value unreadable, so a partial array or dictionary is not
 * returned. Neither direction limits the depth of the recursion.
 */
#include "platform/defaults/DefaultsJson.h"

#include <cmath>
#include <limits>

#include "platform/defaults/Base64.h"

namespace torvane {
namespace {

constexpr const char* dataTag = "$data";
constexpr const char* doubleTag = "$double";
constexpr const char* dictionaryTag = "$dictionary";

nlohmann::json tagged(const char* tag, nlohmann::json content) {
    nlohmann::json object = nlohmann::json::object();
    object[tag] = std::move(content);
    return object;
}

// nlohmann writes numbers that are not finite as null, which would not read back as a value, hence
// the tag.
nlohmann::json realToJson(double value) {
    if (std::isnan(value)) return tagged(doubleTag, "nan");
    if (std::isinf(value)) return tagged(doubleTag, value > 0 ? "inf" : "-inf");
    return value;
}

// Content that is not a string compares unequal to all three names and so ends as null.
std::optional<double> realFromTag(const nlohmann::json& text) {
    if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<double>::infinity();
    if (text == "-inf") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// Treats the keys at this level as plain keys, even those starting with "$". That is what lets
// {"$dictionary": {"$data": 1}} come back as a dictionary with the key "$data".
std::optional<DefaultsValue> dictionaryFromJson(const nlohmann::json& object) {
    DefaultsValue::Dictionary dictionary;
    for (const auto& [key, element] : object.items()) {
        auto value = defaultsValueFromJson(element);
        if (!value) return std::nullopt;
        dictionary.emplace(key, std::move(*value));
    }
    return DefaultsValue(std::move(dictionary));
}

// A known tag with content of the wrong kind and an unknown tag both give null, rather than
// passing for a dictionary with one key.
std::optional<DefaultsValue> taggedFromJson(const std::string& tag, const nlohmann::json& content) {
    if (tag == dataTag && content.is_string()) {
        if (auto bytes = base64Decode(content.get_ref<const std::string&>())) {
            return DefaultsValue(DefaultsValue::Data{std::move(*bytes)});
        }
        return std::nullopt;
    }
    if (tag == doubleTag) {
        if (auto real = realFromTag(content)) return DefaultsValue(*real);
        return std::nullopt;
    }
    if (tag == dictionaryTag && content.is_object()) return dictionaryFromJson(content);
    return std::nullopt;
}

} // namespace

nlohmann::json defaultsValueToJson(const DefaultsValue& value) {
    if (const bool* boolean = value.boolean()) return *boolean;
    if (const std::int64_t* integer = value.integer()) return *integer;
    if (const double* real = value.real()) return realToJson(*real);
    if (const std::string* text = value.text()) return *text;
    if (const DefaultsValue::Data* data = value.data()) return tagged(dataTag, base64Encode(data->bytes));
    if (const DefaultsValue::Array* array = value.array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const DefaultsValue& element : *array) out.push_back(defaultsValueToJson(element));
        return out;
    }
    // The six other kinds have been ruled out above, so this pointer is not null.
    const DefaultsValue::Dictionary& dictionary = *value.dictionary();
    nlohmann::json out = nlohmann::json::object();
    bool needsTag = false;
    for (const auto& [key, element] : dictionary) {
        // Only a single "$" key would be mistaken for a tag when read, but one such key among
        // several gets the wrapper too. Keys of nested dictionaries are judged in their own call.
        needsTag = needsTag || (!key.empty() && key.front() == '$');
        out[key] = defaultsValueToJson(element);
    }
    return needsTag ? tagged(dictionaryTag, std::move(out)) : out;
}

std::string defaultsValueToJsonText(const DefaultsValue& value) {
    // Data is often large (whole records); its base64 text needs no escaping, so it is written
    // directly rather than through the JSON serialiser, which checks every character.
    if (const DefaultsValue::Data* data = value.data()) {
        return std::string("{\"") + dataTag + "\":\"" + base64Encode(data->bytes) + "\"}";
    }
    // An indent of -1 keeps the text on one line. The replace handler matters because the default
    // one throws on invalid UTF-8.
    return defaultsValueToJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<DefaultsValue> defaultsValueFromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::boolean: return DefaultsValue(json.get<bool>());
    case nlohmann::json::value_t::number_integer: return DefaultsValue(json.get<std::int64_t>());
    // The parser stores integers without a minus sign as unsigned, so an ordinary 5 arrives here
    // too. Values above 9223372036854775807 do not fit the signed type and are refused instead of
    // wrapping to negative.
    case nlohmann::json::value_t::number_unsigned: {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return DefaultsValue(static_cast<std::int64_t>(value));
    }
    case nlohmann::json::value_t::number_float: return DefaultsValue(json.get<double>());
    case nlohmann::json::value_t::string: return DefaultsValue(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        DefaultsValue::Array array;
        array.reserve(json.size());
        for (const auto& element : json) {
            auto value = defaultsValueFromJson(element);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return DefaultsValue(std::move(array));
    }
    case nlohmann::json::value_t::object:
        // A tag is recognised only when it is the sole key; {"$a": 1, "b": 2} is an ordinary
        // dictionary. The key is checked for emptiness first because front() needs a character.
        if (json.size() == 1) {
            const auto only = json.begin();
            if (!only.key().empty() && only.key().front() == '$') return taggedFromJson(only.key(), only.value());
        }
        return dictionaryFromJson(json);
    default: return std::nullopt;
    }
}

} // namespace torvane

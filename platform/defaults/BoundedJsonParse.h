#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace torvane {

// Parses JSON without throwing and refuses documents nested deeper than `maxDepth`, so that
// code walking the result recursively cannot run out of stack on a crafted file. The result is
// discarded (is_discarded()) when the text is not JSON or is nested too deeply.
template <typename Json>
Json parseBoundedJson(std::string_view text, int maxDepth = 128) {
    bool tooDeep = false;
    const auto limitDepth = [&](int depth, nlohmann::json::parse_event_t event, Json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    try {
        Json json = Json::parse(text, limitDepth, false);
        if (tooDeep) return Json(nlohmann::json::value_t::discarded);
        return json;
    } catch (...) {
        // Only running out of memory gets here.
        return Json(nlohmann::json::value_t::discarded);
    }
}

} // namespace torvane

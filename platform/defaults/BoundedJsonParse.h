#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace torvane {

namespace detail {

// Walks a document once and stops at the first array or object nested deeper than the limit.
// (A parser callback would do the same check, but nlohmann's callback parser revisits the
// enclosing object's members each time a nested object ends, which is quadratic on wide files.)
class JsonDepthCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonDepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool enter() { return ++depth_ <= maxDepth_; }
    bool leave() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
};

} // namespace detail

// Parses JSON without throwing and refuses documents nested deeper than `maxDepth`, so that
// code walking the result recursively cannot run out of stack on a crafted file. The result is
// discarded (is_discarded()) when the text is not JSON or is nested too deeply. Linear in the
// size of the text: the depth is checked in one pass, then the text is parsed without a callback.
template <typename Json>
Json parseBoundedJson(std::string_view text, int maxDepth = 128) {
    try {
        detail::JsonDepthCheck depthCheck(maxDepth);
        if (!nlohmann::json::sax_parse(text, &depthCheck)) return Json(nlohmann::json::value_t::discarded);
        return Json::parse(text, nullptr, false);
    } catch (...) {
        // Only running out of memory gets here.
        return Json(nlohmann::json::value_t::discarded);
    }
}

} // namespace torvane

#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace torvane {

// A text kept once for the life of the process and referred to by a 32-bit handle, or no text.
// Copying one is copying an integer, so events carry their source's name at no cost. Meant for the
// few texts that recur (source names): every distinct text interned stays in memory. Reads like an
// optional text. Thread-safe.
class InternedText {
public:
    InternedText() = default;
    InternedText(std::nullopt_t) {}
    InternedText(std::string_view text) : handle_(intern(text)) {}
    InternedText(const std::string& text) : InternedText(std::string_view(text)) {}
    InternedText(const char* text) : InternedText(std::string_view(text)) {}

    bool has_value() const { return handle_ != 0; }
    explicit operator bool() const { return has_value(); }
    void reset() { handle_ = 0; }

    // The text; empty when there is none.
    std::string_view view() const { return handle_ == 0 ? std::string_view{} : lookUp(handle_); }
    std::string_view operator*() const { return view(); }
    std::string value_or(std::string_view fallback) const { return std::string(has_value() ? view() : fallback); }

    // Equal texts have equal handles.
    friend bool operator==(const InternedText& a, const InternedText& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const InternedText& a, std::string_view b) { return a.has_value() && a.view() == b; }
    friend bool operator==(const InternedText& a, const char* b) { return a == std::string_view(b); }
    friend bool operator==(const InternedText& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const InternedText& a, std::nullopt_t) { return !a.has_value(); }
    friend std::ostream& operator<<(std::ostream& out, const InternedText& text) {
        return text ? out << '"' << text.view() << '"' : out << "(none)";
    }

private:
    static std::uint32_t intern(std::string_view text);
    static std::string_view lookUp(std::uint32_t handle);

    std::uint32_t handle_ = 0;  // 0: no text
};

} // namespace torvane

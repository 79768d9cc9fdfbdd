#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

enum class MIDIControllerDisplayStyle : std::uint8_t {
    continuous,
    switchValue,  // On at 64 and above, Off below
};

// A watched controller's short label (absent when only numbers are wanted or the controller has no
// useful name) and its code, "CC" with the number clamped to 0...127 as two digits at least.
struct MIDIControllerShortLabel {
    std::optional<std::string_view> label;  // points into a static table
    std::string code;

    friend bool operator==(const MIDIControllerShortLabel&, const MIDIControllerShortLabel&) = default;
};

// A controller number with its name and how it is shown, plus the controller-name table and the
// cleaning of watched-controller lists.
struct MIDIControllerDefinition {
    std::int64_t number = 0;  // 0...127
    std::string displayName;
    MIDIControllerDisplayStyle style = MIDIControllerDisplayStyle::continuous;

    friend bool operator==(const MIDIControllerDefinition&, const MIDIControllerDefinition&) = default;

    // The controllers shown as switches: sustain alone.
    static constexpr std::array<std::int64_t, 1> switchControllers = {64};
    static bool isSwitchController(std::int64_t number);

    // The name of every controller number 0...127 ("Undefined" for numbers without one).
    static const std::array<std::string_view, 128>& nameTable();

    // The name of the number clamped to 0...127.
    static std::string_view name(std::int64_t number);

    // The definition of the number clamped to 0...127: its name and its style.
    static MIDIControllerDefinition forNumber(std::int64_t number);

    // The definitions of 0...127 in ascending order, built once.
    static const std::vector<MIDIControllerDefinition>& allControllers();

    // "CC07", "CC64", "CC127": the number clamped to 0...127.
    static std::string code(std::int64_t number);

    static MIDIControllerShortLabel shortLabel(std::int64_t number, bool numbersOnly);

    // Clamped to 0...127, each value once, ascending, at most `limit` values.
    static std::vector<std::int64_t> normalizedNumbers(std::span<const std::int64_t> numbers, std::size_t limit);

    // One definition per normalised number, in that order.
    static std::vector<MIDIControllerDefinition> definitions(std::span<const std::int64_t> numbers,
                                                             std::size_t limit);

    // Sorted by number (stable), at most the first ten.
    static std::vector<MIDIControllerDefinition> firstTenSorted(std::vector<MIDIControllerDefinition> definitions);
};

// How many controllers the application watches at most.
inline constexpr std::size_t watchedControllerLimit = 10;

} // namespace torvane

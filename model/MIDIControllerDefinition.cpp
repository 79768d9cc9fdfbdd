/*
 * Turns a controller number into its name, short label, code and display style, and cleans lists
 * of watched numbers. Two sparse lists are expanded at compile time into tables of 128 slots, so a
 * lookup is a single index. A number goes through clampedIndex before it reaches a table, which
 * keeps the index in range: -5 reads slot 0 and 300 reads slot 127. Lists of definitions are built
 * from the same lookups, and the full list is the one piece of data made at run time, on first
 * use.
 */
#include "model/MIDIControllerDefinition.h"

#include <algorithm>
#include <bitset>
#include <utility>

#include "model/TextAppend.h"

namespace torvane {
namespace {

using Entry = std::pair<int, std::string_view>;

// Does two jobs: it fills the slots without a name, and shortLabel compares against it to leave
// such numbers without a label.
constexpr std::string_view undefinedName = "Undefined";

// Gaps such as 3 and 9 keep the fallback name. Each number must lie in 0...127, or the
// compile-time fill fails to build; a number listed twice would silently take its later text.
constexpr Entry controllerNames[] = {
    {0, "Bank Select"},
    {1, "Modulation"},
    {2, "Breath"},
    {4, "Foot Controller"},
    {5, "Portamento Time"},
    {6, "Data Entry"},
    {7, "Volume"},
    {8, "Balance"},
    {10, "Pan"},
    {11, "Expression"},
    {12, "Effect Control 1"},
    {13, "Effect Control 2"},
    {16, "General Purpose 1"},
    {17, "General Purpose 2"},
    {18, "General Purpose 3"},
    {19, "General Purpose 4"},
    {32, "Bank Select LSB"},
    {33, "Modulation LSB"},
    {34, "Breath LSB"},
    {36, "Foot Controller LSB"},
    {37, "Portamento Time LSB"},
    {38, "Data Entry LSB"},
    {39, "Volume LSB"},
    {40, "Balance LSB"},
    {42, "Pan LSB"},
    {43, "Expression LSB"},
    {44, "Effect Control 1 LSB"},
    {45, "Effect Control 2 LSB"},
    {48, "General Purpose 1 LSB"},
    {49, "General Purpose 2 LSB"},
    {50, "General Purpose 3 LSB"},
    {51, "General Purpose 4 LSB"},
    {64, "Sustain"},
    {65, "Portamento"},
    {66, "Sostenuto"},
    {67, "Soft Pedal"},
    {68, "Legato"},
    {69, "Hold 2"},
    {70, "Sound Variation"},
    {71, "Timbre"},
    {72, "Release Time"},
    {73, "Attack Time"},
    {74, "Brightness"},
    {75, "Decay Time"},
    {76, "Vibrato Rate"},
    {77, "Vibrato Depth"},
    {78, "Vibrato Delay"},
    {79, "Sound Controller 10"},
    {80, "General Purpose 5"},
    {81, "General Purpose 6"},
    {82, "General Purpose 7"},
    {83, "General Purpose 8"},
    {84, "Portamento Control"},
    {88, "High-Res Velocity Prefix"},
    {91, "Reverb Depth"},
    {92, "Tremolo Depth"},
    {93, "Chorus Depth"},
    {94, "Detune Depth"},
    {95, "Phaser Depth"},
    {96, "Data Increment"},
    {97, "Data Decrement"},
    {98, "NRPN LSB"},
    {99, "NRPN MSB"},
    {100, "RPN LSB"},
    {101, "RPN MSB"},
    {120, "All Sound Off"},
    {121, "Reset All Controllers"},
    {122, "Local Control"},
    {123, "All Notes Off"},
    {124, "Omni Off"},
    {125, "Omni On"},
    {126, "Mono On"},
    {127, "Poly On"},
};

// Numbers that are named above but missing here, such as 33 or 88, get their full name as the
// label in shortLabel.
constexpr Entry shortLabels[] = {
    {0, "Bank"},        {1, "Mod"},         {2, "Breath"},     {4, "Foot"},       {5, "Port Time"},
    {6, "Data"},        {7, "Vol"},         {8, "Balance"},    {10, "Pan"},       {11, "Expr"},
    {12, "FX 1"},       {13, "FX 2"},       {16, "GP1"},       {17, "GP2"},       {18, "GP3"},
    {19, "GP4"},        {64, "Sus"},        {65, "Port"},      {66, "Sost"},      {67, "Soft"},
    {68, "Legato"},     {69, "Hold 2"},     {70, "Sound 1"},   {71, "Res"},       {72, "Release"},
    {73, "Attack"},     {74, "Bright"},     {75, "Sound 6"},   {76, "Sound 7"},   {77, "Sound 8"},
    {78, "Sound 9"},    {79, "Sound 10"},   {80, "GP5"},       {81, "GP6"},       {82, "GP7"},
    {83, "GP8"},        {84, "Port Ctrl"},  {91, "Reverb"},    {92, "Trem"},      {93, "Chorus"},
    {94, "Celeste"},    {95, "Phaser"},     {96, "Data +"},    {97, "Data -"},    {98, "NRPN LSB"},
    {99, "NRPN MSB"},   {100, "RPN LSB"},   {101, "RPN MSB"},  {120, "Sound Off"}, {121, "Reset"},
    {122, "Local"},     {123, "Notes Off"}, {124, "Omni Off"}, {125, "Omni On"},  {126, "Mono"},
    {127, "Poly"},
};

// Both tables are filled at compile time, so there is nothing to initialise at run time and any
// thread may read them at any moment.
template <std::size_t N>
constexpr std::array<std::string_view, 128> tableOf(const Entry (&entries)[N], std::string_view fallback) {
    std::array<std::string_view, 128> table{};
    // The fallback goes in first, so that the listed entries overwrite it and the gaps keep it.
    table.fill(fallback);
    for (const auto& [number, text] : entries) table[static_cast<std::size_t>(number)] = text;
    return table;
}

constexpr auto nameTableValue = tableOf(controllerNames, undefinedName);
// An empty slot means "no short label of its own"; shortLabel tests for exactly that.
constexpr auto shortLabelTable = tableOf(shortLabels, std::string_view{});

// The clamp runs on the signed value, before the cast: a negative number cast first would become a
// huge index.
std::size_t clampedIndex(std::int64_t number) { return static_cast<std::size_t>(std::clamp<std::int64_t>(number, 0, 127)); }

// Returns a view into the same characters, so the result lives only as long as the text passed in.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(space);
    // Text of nothing but spaces must leave here, because substr throws when it starts at npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

// Compares the number as given, without clamping.
bool MIDIControllerDefinition::isSwitchController(std::int64_t number) {
    return std::find(switchControllers.begin(), switchControllers.end(), number) != switchControllers.end();
}

const std::array<std::string_view, 128>& MIDIControllerDefinition::nameTable() { return nameTableValue; }

std::string_view MIDIControllerDefinition::name(std::int64_t number) { return nameTableValue[clampedIndex(number)]; }

MIDIControllerDefinition MIDIControllerDefinition::forNumber(std::int64_t number) {
    // Clamped once, so that number, name and style agree: 200 gives number 127, "Poly On" and the
    // continuous style.
    const auto clamped = static_cast<std::int64_t>(clampedIndex(number));
    return {clamped, std::string(nameTableValue[static_cast<std::size_t>(clamped)]),
            isSwitchController(clamped) ? MIDIControllerDisplayStyle::switchValue
                                        : MIDIControllerDisplayStyle::continuous};
}

const std::vector<MIDIControllerDefinition>& MIDIControllerDefinition::allControllers() {
    // The language runs this initialiser once, on the first call, even when several threads arrive
    // together. Later calls return the same vector, so references to it stay valid.
    static const std::vector<MIDIControllerDefinition> all = [] {
        std::vector<MIDIControllerDefinition> definitions;
        definitions.reserve(nameTableValue.size());
        for (std::int64_t number = 0; number < 128; ++number) definitions.push_back(forNumber(number));
        return definitions;
    }();
    return all;
}

std::string MIDIControllerDefinition::code(std::int64_t number) {
    std::string result = "CC";
    text::appendTwoDigits(result, static_cast<std::int64_t>(clampedIndex(number)));
    return result;
}

MIDIControllerShortLabel MIDIControllerDefinition::shortLabel(std::int64_t number, bool numbersOnly) {
    // The code is filled in before any early return, so a caller can fall back on it whenever the
    // label is absent.
    MIDIControllerShortLabel result{std::nullopt, code(number)};
    if (numbersOnly) return result;
    const std::size_t index = clampedIndex(number);
    std::string_view candidate = shortLabelTable[index];
    // For 33 the label becomes "Modulation LSB". For 3 the candidate becomes "Undefined", which
    // the next test turns away.
    if (candidate.empty()) candidate = trimmed(nameTableValue[index]);
    if (!candidate.empty() && candidate != result.code && candidate != undefinedName) result.label = candidate;
    return result;
}

std::vector<std::int64_t> MIDIControllerDefinition::normalizedNumbers(std::span<const std::int64_t> numbers,
                                                                       std::size_t limit) {
    // One bit per controller number clamps, removes duplicates and sorts in one pass: {64, 7, 7,
    // 200} sets bits 7, 64 and 127, and a limit of 2 then yields {7, 64}. The limit therefore
    // drops the highest numbers, not the ones listed last.
    std::bitset<128> present;
    for (const std::int64_t number : numbers) present.set(clampedIndex(number));
    std::vector<std::int64_t> result;
    // Bounded by the bits set, so a very large limit does not reserve a very large block.
    result.reserve(std::min(limit, present.count()));
    for (std::size_t n = 0; n < present.size() && result.size() < limit; ++n) {
        if (present.test(n)) result.push_back(static_cast<std::int64_t>(n));
    }
    return result;
}

std::vector<MIDIControllerDefinition> MIDIControllerDefinition::definitions(std::span<const std::int64_t> numbers,
                                                                            std::size_t limit) {
    std::vector<MIDIControllerDefinition> result;
    for (const std::int64_t number : normalizedNumbers(numbers, limit)) result.push_back(forNumber(number));
    return result;
}

std::vector<MIDIControllerDefinition>
MIDIControllerDefinition::firstTenSorted(std::vector<MIDIControllerDefinition> definitions) {
    // Duplicates are kept, in their given order, and each takes one of the ten places.
    std::stable_sort(definitions.begin(), definitions.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    // Only ever shrinks: resizing a shorter list to ten would pad it with default definitions of
    // number 0.
    if (definitions.size() > 10) definitions.resize(10);
    return definitions;
}

} // namespace torvane

#include "app/log/GlobalLogPanelModel.h"

#include <cstdio>

#include "model/EventTimeFormatter.h"
#include "model/MIDIEventText.h"

namespace torvane {
namespace GlobalLogPalette {
namespace {

juce::Colour rgb(float r, float g, float b, float a = 1.0f) { return juce::Colour::fromFloatRGBA(r, g, b, a); }

} // namespace

juce::Colour backgroundEdge() { return rgb(0.006f, 0.018f, 0.01f); }
juce::Colour backgroundCentre() { return rgb(0.018f, 0.07f, 0.032f); }
juce::Colour title() { return rgb(0.54f, 1.0f, 0.6f); }
juce::Colour titleGlow() { return rgb(0.38f, 1.0f, 0.48f); }
juce::Colour accent() { return rgb(0.42f, 1.0f, 0.48f); }
juce::Colour eventText() { return rgb(0.72f, 1.0f, 0.72f); }
juce::Colour timeText() { return rgb(0.25f, 0.64f, 0.28f); }
juce::Colour dot() { return rgb(0.48f, 1.0f, 0.52f); }
juce::Colour line() { return rgb(0.28f, 0.88f, 0.34f); }
juce::Colour countFill() { return rgb(0.018f, 0.13f, 0.055f, 0.88f); }
juce::Colour sysExFill() { return rgb(0.02f, 0.18f, 0.06f); }
juce::Colour sourceText() { return rgb(0.58f, 1.0f, 0.62f); }
juce::Colour sourceFill() { return rgb(0.02f, 0.14f, 0.05f, 0.72f); }
juce::Colour sourceStroke() { return rgb(0.34f, 0.82f, 0.36f, 0.36f); }

} // namespace GlobalLogPalette

namespace {

void appendHex(std::string& out, std::uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

std::string GlobalLogPanelModel::sourceLabelText(const MIDIEvent& event) {
    std::string_view name = event.sourceDisplayName.view();
    while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back())) name.remove_suffix(1);
    return name.empty() ? "Unknown" : std::string(name);
}

std::string GlobalLogPanelModel::sysExPreview(const MIDIEvent& event) {
    const auto bytes = event.rawBytes.span();
    const std::size_t n = bytes.size();
    std::string preview;
    const auto join = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (i > from) preview += ' ';
            appendHex(preview, bytes[i]);
        }
    };
    if (n < 15) {
        join(0, n);
    } else {
        join(0, 8);
        preview += " ... ";
        join(n - 2, n);
    }
    return preview + "  (" + std::to_string(n) + " bytes)";
}

std::string GlobalLogPanelModel::rowText(const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange range) {
    return displayText(event, mode, range);
}

GlobalLogPanelModel GlobalLogPanelModel::make(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                                              bool showsSourceLabels) {
    GlobalLogPanelModel model;
    model.count = events.size();
    model.showsSourceLabels = showsSourceLabels;
    const std::size_t shown = std::min(events.size(), shownRows);
    model.rows.reserve(shown);
    const auto& formatter = EventTimeFormatter::shared();
    for (std::size_t k = 0; k < shown; ++k) {
        const MIDIEvent& event = events[events.size() - 1 - k];
        Row row;
        row.id = event.id;
        row.isSysEx = event.type == MIDIEventType::sysex;
        row.time = formatter.format(event.timestamp);
        if (row.isSysEx) {
            row.text = sysExPreview(event);
            row.fullBytes = rawHexText(event);
        } else {
            const auto channel = event.channel();
            row.channel = channel ? std::to_string(*channel) : "--";
            row.text = rowText(event, mode, range);
        }
        if (showsSourceLabels) row.sourceLabel = sourceLabelText(event);
        model.rows.push_back(std::move(row));
    }
    return model;
}

} // namespace torvane

#include "app/log/GlobalLogPanelModel.h"

#include <cstdio>

#include "model/EventTimeFormatter.h"
#include "model/MIDIEventText.h"
#include "platform/text/UnicodeText.h"

namespace torvane {
namespace {

void appendHex(std::string& out, std::uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

} // namespace

std::string GlobalLogPanelModel::sourceLabelText(const MIDIEvent& event) {
    std::string name = trimmingWhitespaceAndNewlines(event.sourceDisplayName.view());
    return name.empty() ? "Unknown" : name;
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

GlobalLogPanelModel::Row GlobalLogPanelModel::makeRow(const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange range,
                                                      bool showsSourceLabels) {
    Row row;
    row.id = event.id;
    row.isSysEx = event.type == MIDIEventType::sysex;
    row.time = EventTimeFormatter::shared().format(event.timestamp);
    if (row.isSysEx) {
        row.text = sysExPreview(event);
        row.fullBytes = rawHexText(event);
    } else {
        const auto channel = event.channel();
        row.channel = channel ? std::to_string(*channel) : "--";
        row.text = rowText(event, mode, range);
    }
    if (showsSourceLabels) row.sourceLabel = sourceLabelText(event);
    return row;
}

GlobalLogPanelModel GlobalLogPanelModel::make(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                                              bool showsSourceLabels) {
    return make(events, mode, range, showsSourceLabels, GlobalLogPanelModel{});
}

GlobalLogPanelModel GlobalLogPanelModel::make(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                                              bool showsSourceLabels, GlobalLogPanelModel&& previous) {
    GlobalLogPanelModel model;
    model.count = events.size();
    model.showsSourceLabels = showsSourceLabels;
    model.mode = mode;
    model.range = range;
    const std::size_t shown = std::min(events.size(), shownRows);
    model.rows.reserve(shown);
    const bool reusable = !previous.rows.empty() && previous.mode == mode && previous.range == range &&
                          previous.showsSourceLabels == showsSourceLabels;
    // The previous rows, newest first, continue the new ones from the previous newest event on.
    bool reached = false;
    std::size_t next = 0;  // the previous row that may come next
    for (std::size_t k = 0; k < shown; ++k) {
        const MIDIEvent& event = events[events.size() - 1 - k];
        reached = reached || (reusable && event.id == previous.rows.front().id);
        if (reached && next < previous.rows.size() && previous.rows[next].id == event.id) {
            model.rows.push_back(std::move(previous.rows[next++]));
        } else {
            model.rows.push_back(makeRow(event, mode, range, showsSourceLabels));
        }
    }
    return model;
}

} // namespace torvane

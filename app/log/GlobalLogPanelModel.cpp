#include "app/log/GlobalLogPanelModel.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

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

// A channel message of at most three bytes, as one number: its type, length and bytes are all its
// row's channel and text depend on (with the model's options).
std::optional<std::uint64_t> contentKey(const MIDIEvent& event) {
    const auto bytes = event.rawBytes.span();
    if (bytes.size() > 3 || event.type == MIDIEventType::sysex) return std::nullopt;
    std::uint64_t key = (static_cast<std::uint64_t>(event.type) << 8) | bytes.size();
    for (const std::uint8_t byte : bytes) key = (key << 8) | byte;
    return key;
}

} // namespace

struct GlobalLogPanelModel::TextCache {
    // A bounded number of messages' channel and text; under a flood a few dozen kinds recur.
    static constexpr std::size_t limit = 4096;
    struct Texts {
        std::string channel;
        std::string text;
    };
    std::unordered_map<std::uint64_t, Texts> messages;
    // The last millisecond and source met, and their texts.
    double millisecond = std::nan("");
    std::string time;
    InternedText source;
    std::string label;
    bool hasLabel = false;
};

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
                                                      bool showsSourceLabels, TextCache& texts) {
    Row row;
    row.id = event.id;
    row.isSysEx = event.type == MIDIEventType::sysex;
    // The formatter reads nothing of the time but its whole milliseconds.
    const double millisecond = std::floor(event.timestamp.secondsSinceReferenceDate * 1000.0);
    if (millisecond != texts.millisecond) {
        texts.millisecond = millisecond;
        texts.time = EventTimeFormatter::shared().format(event.timestamp);
    }
    row.time = texts.time;
    if (row.isSysEx) {
        row.text = sysExPreview(event);
        row.fullBytes = rawHexText(event);
    } else if (const auto key = contentKey(event)) {
        auto found = texts.messages.find(*key);
        if (found == texts.messages.end()) {
            if (texts.messages.size() >= TextCache::limit) texts.messages.clear();
            const auto channel = event.channel();
            found = texts.messages.emplace(*key, TextCache::Texts{channel ? std::to_string(*channel) : "--", rowText(event, mode, range)}).first;
        }
        row.channel = found->second.channel;
        row.text = found->second.text;
    } else {
        const auto channel = event.channel();
        row.channel = channel ? std::to_string(*channel) : "--";
        row.text = rowText(event, mode, range);
    }
    if (showsSourceLabels) {
        if (!texts.hasLabel || event.sourceDisplayName != texts.source) {
            texts.source = event.sourceDisplayName;
            texts.label = sourceLabelText(event);
            texts.hasLabel = true;
        }
        row.sourceLabel = texts.label;
    }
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
    const bool sameOptions = previous.mode == mode && previous.range == range && previous.showsSourceLabels == showsSourceLabels;
    const bool reusable = !previous.rows.empty() && sameOptions;
    model.texts = sameOptions && previous.texts ? std::move(previous.texts) : std::make_shared<TextCache>();
    // The previous rows, newest first, continue the new ones from the previous newest event on.
    bool reached = false;
    std::size_t next = 0;  // the previous row that may come next
    for (std::size_t k = 0; k < shown; ++k) {
        const MIDIEvent& event = events[events.size() - 1 - k];
        reached = reached || (reusable && event.id == previous.rows.front().id);
        if (reached && next < previous.rows.size() && previous.rows[next].id == event.id) {
            model.rows.push_back(std::move(previous.rows[next++]));
        } else {
            model.rows.push_back(makeRow(event, mode, range, showsSourceLabels, *model.texts));
        }
    }
    return model;
}

} // namespace torvane

#include "app/log/GlobalLogPanelModel.h"

#include <algorithm>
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

void GlobalLogPanelModel::makeRow(Row& row, const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange range,
                                  bool showsSourceLabels, TextCache& texts) {
    // Assigned field by field: a row taken over from one that fell out keeps its strings' storage.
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
        row.channel.clear();
        row.text = sysExPreview(event);
        row.fullBytes = rawHexText(event);
    } else {
        row.fullBytes.clear();
        if (const auto key = contentKey(event)) {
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
    }
    if (showsSourceLabels) {
        if (!texts.hasLabel || event.sourceDisplayName != texts.source) {
            texts.source = event.sourceDisplayName;
            texts.label = sourceLabelText(event);
            texts.hasLabel = true;
        }
        row.sourceLabel = texts.label;
    } else {
        row.sourceLabel.clear();
    }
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
    const bool sameOptions = previous.mode == mode && previous.range == range && previous.showsSourceLabels == showsSourceLabels;
    model.texts = sameOptions && previous.texts ? std::move(previous.texts) : std::make_shared<TextCache>();
    const auto newest = [&](std::size_t k) -> const MIDIEvent& { return events[events.size() - 1 - k]; };
    auto& rows = model.rows;
    rows = std::move(previous.rows);
    const bool reusable = sameOptions && !rows.empty();
    // The new events in front of the previous newest row (all of them where no row can be kept).
    std::size_t fresh = reusable ? 0 : shown;
    while (reusable && fresh < shown && newest(fresh).id != rows.front().id) ++fresh;
    // Under a stream, with every row shown: the ring turns by the new rows, written over the oldest.
    // Both runs of rows are unbroken stretches of the same log, so where their ends agree all
    // between them does.
    if (reusable && shown == shownRows && rows.size() == shownRows && fresh < shown &&
        newest(shown - 1).id == rows[shown - 1 - fresh].id) {
        for (std::size_t k = fresh; k-- > 0;) {
            rows.first_ = rows.first_ == 0 ? rows.slots_.size() - 1 : rows.first_ - 1;
            makeRow(rows.at(0), newest(k), mode, range, showsSourceLabels, *model.texts);
        }
        return model;
    }
    // Under a flood every row may be new (and so after a change of options): each is written over
    // a slot of the previous ones.
    if (fresh == shown && rows.slots_.size() == shown) {
        rows.first_ = 0;
        rows.size_ = shown;
        for (std::size_t k = 0; k < shown; ++k) makeRow(rows.slots_[k], newest(k), mode, range, showsSourceLabels, *model.texts);
        return model;
    }
    // Else the rows are laid out afresh from the first slot, each previous row that is still shown
    // taken over (the previous rows continue the new ones from the previous newest event on) and the
    // others made anew.
    std::vector<Row> slots;
    slots.reserve(shown);
    std::size_t next = 0;  // the previous row that may come next
    for (std::size_t k = 0; k < shown; ++k) {
        const MIDIEvent& event = newest(k);
        if (k >= fresh && next < rows.size() && rows[next].id == event.id) {
            slots.push_back(std::move(rows.at(next++)));
        } else {
            makeRow(slots.emplace_back(), event, mode, range, showsSourceLabels, *model.texts);
        }
    }
    rows.slots_ = std::move(slots);
    rows.first_ = 0;
    rows.size_ = shown;
    return model;
}

} // namespace torvane

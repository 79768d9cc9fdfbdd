#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/engine/MIDIEventLog.h"
#include "model/MIDIDisplayMode.h"
#include "model/PositionIterator.h"
#include "model/PitchBendDisplayRange.h"
#include "platform/time/Uuid.h"

namespace torvane {

// What the stream log shows of the store's published events: the count, and the newest 240 rows
// newest first with their texts. Pure; the panel paints it.
struct GlobalLogPanelModel {
    static constexpr std::size_t shownRows = 240;

    struct Row {
        Uuid id;
        bool isSysEx = false;
        std::string time;
        std::string channel;     // "--" without one; empty for system exclusive
        std::string text;        // the row text, or the system-exclusive preview
        std::string fullBytes;   // system exclusive: every byte
        std::string sourceLabel; // with source labels only
    };

    // The rows, newest first, in a ring of slots: a model made from the previous one under a stream
    // turns the ring and writes the new rows over the slots of those that fell out, without moving
    // the rows that stay or allocating.
    class Rows {
    public:
        using const_iterator = PositionIterator<Rows, Row>;
        using value_type = Row;
        using size_type = std::size_t;

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const Row& operator[](std::size_t i) const { return slots_[slotOf(i)]; }
        const Row& front() const { return (*this)[0]; }
        const Row& back() const { return (*this)[size_ - 1]; }
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, size_}; }

    private:
        friend struct GlobalLogPanelModel;
        std::size_t slotOf(std::size_t i) const {
            const std::size_t at = first_ + i;
            return at < slots_.size() ? at : at - slots_.size();
        }
        Row& at(std::size_t i) { return slots_[slotOf(i)]; }

        std::vector<Row> slots_;
        std::size_t first_ = 0;  // the slot of the newest row
        std::size_t size_ = 0;
    };

    // The texts of messages made for earlier rows, kept from model to model made with the same
    // options: under a flood the same messages come again and again (and many to a millisecond,
    // from one source), and their texts need not be made again.
    struct TextCache;

    std::size_t count = 0;
    Rows rows;
    bool showsSourceLabels = false;
    MIDIDisplayMode mode = MIDIDisplayMode::humanReadable;
    PitchBendDisplayRange range = PitchBendDisplayRange::semitones2;
    std::shared_ptr<TextCache> texts;

    static GlobalLogPanelModel make(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                                    bool showsSourceLabels);
    // The same model, taking over the rows of `previous` that are still shown when it was made with
    // the same options: under a flood most rows of a publication were shown by the last one, and
    // their texts need not be made again.
    static GlobalLogPanelModel make(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                                    bool showsSourceLabels, GlobalLogPanelModel&& previous);

    // The source name without Unicode white space and line breaks at its ends, "Unknown" when
    // nothing is left.
    static std::string sourceLabelText(const MIDIEvent& event);
    // A system-exclusive message's bytes in short: all of up to 14 bytes, else the first 8, " ... "
    // and the last 2; then the byte count.
    static std::string sysExPreview(const MIDIEvent& event);
    // The row text in a display mode (the text log's rule).
    static std::string rowText(const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange range);

private:
    // Writes the event's row over `row`, whatever it held.
    static void makeRow(Row& row, const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange range, bool showsSourceLabels,
                        TextCache& texts);
};

} // namespace torvane

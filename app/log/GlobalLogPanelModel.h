#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/engine/MIDIEventLog.h"
#include "model/MIDIDisplayMode.h"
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

    // The texts of messages made for earlier rows, kept from model to model made with the same
    // options: under a flood the same messages come again and again (and many to a millisecond,
    // from one source), and their texts need not be made again.
    struct TextCache;

    std::size_t count = 0;
    std::vector<Row> rows;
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
    static Row makeRow(const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange range, bool showsSourceLabels,
                       TextCache& texts);
};

} // namespace torvane

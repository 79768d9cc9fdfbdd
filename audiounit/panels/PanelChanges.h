#pragma once

#include <juce_graphics/juce_graphics.h>

#include "audiounit/panels/MultiChannelMonitorModel.h"
#include "audiounit/panels/SelectedChannelMonitorModel.h"

namespace torvane {

// Where two models of one card or panel paint differently, in the model's own coordinates: the
// parts whose content changed (a meter row, the note block, the event list, the program line), or
// the whole of it with its glow when its frame, look or geometry changed.
struct PanelChanges {
    bool whole = false;
    juce::RectangleList<float> areas;

    bool none() const { return !whole && areas.isEmpty(); }

    static PanelChanges between(const ColumnCardModel& before, const ColumnCardModel& after);
    static PanelChanges between(const RowCardModel& before, const RowCardModel& after);
    static PanelChanges between(const SelectedChannelMonitorModel& before, const SelectedChannelMonitorModel& after);
};

} // namespace torvane

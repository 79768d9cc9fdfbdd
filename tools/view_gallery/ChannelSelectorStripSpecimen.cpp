/*
 * Places three selector strips at fixed spots, each sized from its own model, and paints the
 * background behind them.
 */
#include "tools/view_gallery/ChannelSelectorStripSpecimen.h"

#include "ui/MIDIPalette.h"

namespace torvane {

ChannelSelectorStripSpecimen::ChannelSelectorStripSpecimen() {
    const ResponsiveMetrics reference{ResponsiveMetrics::referenceSize, 1.0};
    using Model = ChannelSelectorStripModel;
    const auto place = [this](ChannelSelectorStrip& strip, const Model& model, int x, int y) {
        strip.setModel(model);
        // The model's size may be fractional; rounding up keeps the last part of a pixel inside
        // the strip.
        strip.setBounds(x, y, static_cast<int>(std::ceil(model.width)), static_cast<int>(std::ceil(model.height())));
        addAndMakeVisible(strip);
    };
    // The first two ask for the same layout at widths 540 and 539.
    place(oneRow_, Model{Model::Visibility{{1, 2, 3, 10}}, Model::Layout::singleRowWhenPossible, 540, reference}, 16, 16);
    place(narrow_, Model{Model::Visibility{{1, 16}}, Model::Layout::singleRowWhenPossible, 539, reference}, 16, 56);
    place(inspector_, Model{Model::Inspection{5}, Model::Layout::twoRows, 344, reference}, 16, 124);
    setSize(572, 192);
}

void ChannelSelectorStripSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark095()); }

} // namespace torvane

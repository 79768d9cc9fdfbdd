/*
 * Paints stack rows straight from their models, with no child views. rows() is read both by the
 * constructor, to find the height, and by paint(), to draw, so the two agree as long as they add
 * up the same sizes and gaps.
 */
#include "tools/view_gallery/ChannelStackRowsSpecimen.h"

#include "app/channels/ChannelStackRowPainting.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

constexpr float inset = 12.0f;
constexpr float stackRowGap = 2.0f;
constexpr float width = 1249.0f;

// One row to paint; controllers is how many of the fixture controllers it watches, counted from
// the first, and must not exceed the length of that list.
struct Row {
    ChannelState channel;
    std::optional<std::string> label;
    bool guitar;
    std::size_t controllers;
    LayoutSize size;
    ChannelMeterValues meters;
};

std::vector<Row> rows() {
    return {{fixtures::busy(1), "Lead Synth", false, 10, {width, 112}, {-2400, 90, fixtures::controllerValues()}},
            {fixtures::held(2), std::nullopt, false, 3, {width, 112}, {}},
            {fixtures::empty(3), std::nullopt, false, 0, {width, 80}, {}},
            {fixtures::idle(4), "E string", true, 6, {700, 100}, {}}};
}

} // namespace

ChannelStackRowsSpecimen::ChannelStackRowsSpecimen() {
    // Two insets, the row heights and a gap after each row, the last included: 24 + 404 + 8 = 436.
    float height = 2.0f * inset;
    for (const Row& row : rows()) height += static_cast<float>(row.size.height) + stackRowGap;
    setSize(static_cast<int>(width + 2.0f * inset), static_cast<int>(height));
}

void ChannelStackRowsSpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark035());
    float y = inset;
    for (const Row& row : rows()) {
        ChannelViewInputs inputs;
        inputs.channel = row.channel;
        inputs.label = row.label;
        inputs.labelIsGuitar = row.guitar;
        const auto all = fixtures::tenControllers();
        inputs.watchedControllers.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(row.controllers));
        inputs.usesInactivePanelState = true;
        inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
        const auto model = ChannelStackRow::model(inputs, row.meters, row.size, fixtures::now);
        // Restores the origin after each row; otherwise the next offset would be added to this
        // one.
        juce::Graphics::ScopedSaveState saved(g);
        g.setOrigin(juce::Point<float>(inset, y).toInt());
        paintChannelStackRow(g, model);
        y += static_cast<float>(row.size.height) + stackRowGap;
    }
}

} // namespace torvane

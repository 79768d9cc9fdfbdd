/*
 * Builds live channel views and leaves them in fixed states, so that a picture shows channel names
 * both displayed and being renamed. panels() lists the views with their places worked out; the
 * constructor turns each entry into a box or a stack row, gives it fixture inputs and, for the
 * editing forms, double-clicks its label. The views share the specimen's manual scheduler, clock
 * and ticker, so their scheduled work waits until the constructor runs the scheduler at its end.
 */
#include "tools/view_gallery/ChannelLabelsSpecimen.h"

#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

constexpr int labelGap = 12;

enum class Form { display, editing, editingEmpty };

// One view to build. The channel number is more than a label: odd channels get the busy fixture,
// even ones the held chord, and channel 2 keeps the text of its rename field selected.
struct Panel {
    bool stack;
    std::int64_t channel;
    std::optional<std::string> label;
    Form form;
    juce::Rectangle<int> bounds;
    bool eye = false;
    bool visible = true;
};

std::vector<Panel> panels() {
    const std::string longName = "Grand Piano Left Hand";
    std::vector<Panel> all;
    int x = labelGap;
    const auto box = [&](std::int64_t channel, std::optional<std::string> label, Form form, int width, int height,
                         bool eye = false, bool visible = true) {
        all.push_back({false, channel, std::move(label), form, {x, labelGap, width, height}, eye, visible});
        x += width + labelGap;
    };
    box(1, "Lead Synth", Form::display, 180, 330);
    box(2, "Lead Synth", Form::editing, 180, 330);
    box(3, std::nullopt, Form::editingEmpty, 180, 330);
    box(4, longName, Form::display, 180, 330);
    box(5, "Pads", Form::display, 180, 330, true, true);
    box(6, "Pads", Form::display, 180, 330, true, false);
    box(7, "Bass", Form::display, 100, 200, true, true);
    box(8, "Bass", Form::editing, 100, 200, true, false);
    // The rows start below the tallest boxes, at 12 + 330 + 12 = 354; the second follows at 354 +
    // 112 + 12 = 478.
    int y = labelGap + 330 + labelGap;
    const auto row = [&](std::int64_t channel, std::optional<std::string> label, Form form, int width, int height) {
        all.push_back({true, channel, std::move(label), form, {labelGap, y, width, height}});
        y += height + labelGap;
    };
    row(9, "Lead Synth", Form::display, 1000, 112);
    row(10, "Lead Synth", Form::editing, 1000, 112);
    row(11, std::nullopt, Form::editingEmpty, 1000, 112);
    row(12, longName + " and Strings Layer", Form::display, 700, 80);
    row(13, std::nullopt, Form::display, 700, 80);
    return all;
}

// Stands in for the mouse: two clicks at the component's centre, with the component as both target
// and origin of the event.
juce::MouseEvent doubleClickOn(juce::Component& component) {
    const auto position = component.getLocalBounds().getCentre().toFloat();
    const auto time = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, time, position, time, 2, false);
}

} // namespace

ChannelLabelsSpecimen::ChannelLabelsSpecimen() : clock_(fixtures::now) {
    const ChannelPanelComponent::Services services{scheduler_, clock_, ticker_};
    juce::Rectangle<int> extent;
    for (const Panel& panel : panels()) {
        std::unique_ptr<ChannelPanelComponent> view;
        if (panel.stack) {
            view = std::make_unique<ChannelStackRowView>(services);
        } else {
            view = std::make_unique<ChannelBoxView>(services);
        }
        view->setBounds(panel.bounds);
        ChannelViewInputs inputs;
        inputs.channel = panel.channel % 2 == 0 ? fixtures::held(panel.channel) : fixtures::busy(panel.channel);
        inputs.label = panel.label;
        const auto all = fixtures::tenControllers();
        inputs.watchedControllers = {all[0], all[2], all[5]};
        inputs.showsVisibilityToggle = panel.eye;
        inputs.isVisible = panel.visible;
        inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
        view->setInputs(inputs);
        addAndMakeVisible(*view);
        // Renaming comes after setInputs, so that the field opens on a view that has its name, and
        // the double-click comes before the editor is touched.
        if (panel.form != Form::display) {
            auto& label = view->label();
            label.mouseDoubleClick(doubleClickOn(label));
            if (panel.form == Form::editingEmpty) label.editor()->setText({});
            // The first field as a double-click leaves it, its name selected; the others with the caret at the end.
            if (panel.channel != 2) label.editor()->setHighlightedRegion({});
        }
        extent = extent.getUnion(panel.bounds);
        panels_.push_back(std::move(view));
    }
    scheduler_.runUntilIdle();
    // The union of all bounds ends at 1376 by 898, so with the outer gap the specimen is 1388 by
    // 910.
    setSize(extent.getRight() + labelGap, extent.getBottom() + labelGap);
}

// The views were given the scheduler, clock and ticker, so they go while those members still
// exist.
ChannelLabelsSpecimen::~ChannelLabelsSpecimen() { panels_.clear(); }

void ChannelLabelsSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

} // namespace torvane

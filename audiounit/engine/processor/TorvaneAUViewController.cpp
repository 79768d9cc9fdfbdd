/*
 * Builds the plugin's editor and paints three lines: the title, the variant's description and the
 * store's status. The constructor takes the size and the description from the unit's variant and
 * subscribes to its store, whose announcements refresh the kept status text. Painting uses only
 * the strings held in members.
 */
#include "audiounit/engine/processor/TorvaneAUViewController.h"

#include "audiounit/engine/processor/TorvaneAUAudioUnit.h"
#include "ui/AppTypography.h"

namespace torvane {
namespace {

juce::String describe(AUv3ProductVariant variant) {
    switch (variant) {
    case AUv3ProductVariant::inspector:
        return "Single-channel inspector";
    case AUv3ProductVariant::matrix:
        return "Matrix of up to 8 channels";
    case AUv3ProductVariant::matrix16:
        return "Matrix of up to 16 channels";
    }
    return {};
}

} // namespace

// The store is held by reference, so it must outlive the editor; store_ is declared before
// statusText_, which is read through it.
TorvaneAUViewController::TorvaneAUViewController(TorvaneAUAudioUnit& unit)
    : juce::AudioProcessorEditor(unit), store_(unit.monitorStore()), title_(unit.getName()),
      detail_(describe(unit.productVariant())), statusText_(store_.statusText()) {
    const auto& registration = AppTypography::registration();
    if (registration.available) {
        lookAndFeel_.setDefaultSansSerifTypeface(registration.registeredFaces.at(AppTypography::Face::regular).typeface);
    }
    setLookAndFeel(&lookAndFeel_);

    // The status changes with time alone, so it is read at every change the store announces.
    storeChanges_ = store_.subscribe([this](const AUv3MonitorStore::State&) {
        std::string status = store_.statusText();
        // A change that leaves the text alike costs no repaint.
        if (status != statusText_) {
            statusText_ = std::move(status);
            repaint();
        }
    });

    const auto size = traits(unit.productVariant()).preferredContentSize;
    setSize(size.width, size.height);
}

// Detaches the look and feel first, because that member is destroyed before the base component
// that refers to it.
TorvaneAUViewController::~TorvaneAUViewController() { setLookAndFeel(nullptr); }

void TorvaneAUViewController::paint(juce::Graphics& g) {
    g.fillAll(juce::Colour(0xff15171a));
    // Inside the 24-unit inset the lines take 24 to 56, 56 to 80 and 80 to 104 from the top.
    auto area = getLocalBounds().reduced(24).toFloat();
    g.setColour(juce::Colours::white);
    AppTypography::font(22.0f, FontWeight::semibold).drawText(g, title_, area.removeFromTop(32),
                                                              juce::Justification::centredLeft);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    const auto text = AppTypography::font(defaultFontSize);
    text.drawText(g, detail_, area.removeFromTop(24), juce::Justification::centredLeft);
    text.drawText(g, juce::String(statusText_), area.removeFromTop(24), juce::Justification::centredLeft);
}

} // namespace torvane

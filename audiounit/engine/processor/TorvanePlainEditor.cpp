/*
 * Paints a fixed two-line view, the unit's name above its variant's description, at the variant's
 * preferred size; both strings are taken once in the constructor, so painting does not go back to
 * the unit.
 */
#include "audiounit/engine/processor/TorvanePlainEditor.h"

#include "audiounit/engine/processor/TorvaneAUAudioUnit.h"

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
    // Reached only by a value that none of the cases names; the description line is then blank.
    return {};
}

} // namespace

TorvanePlainEditor::TorvanePlainEditor(TorvaneAUAudioUnit& unit)
    : juce::AudioProcessorEditor(unit), title_(unit.getName()), detail_(describe(unit.productVariant())) {
    const auto size = traits(unit.productVariant()).preferredContentSize;
    setSize(size.width, size.height);
}

void TorvanePlainEditor::paint(juce::Graphics& g) {
    g.fillAll(juce::Colour(0xff15171a));
    // Each removeFromTop shrinks the area, so the title takes 24 to 56 and the description 56 to
    // 80.
    auto area = getLocalBounds().reduced(24);
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(22.0f, juce::Font::bold));
    g.drawFittedText(title_, area.removeFromTop(32), juce::Justification::centredLeft, 1);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    g.setFont(juce::Font(15.0f));
    g.drawFittedText(detail_, area.removeFromTop(24), juce::Justification::centredLeft, 1);
}

} // namespace torvane

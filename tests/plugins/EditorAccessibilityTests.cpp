#include <gtest/gtest.h>

#include <memory>

#include "audiounit/processor/TorvaneAUAudioUnit.h"
#include "audiounit/processor/TorvaneAUViewController.h"
#include "tests/support/AccessibilityTree.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

using EditorAccessibilityTest = testing::JuceGuiTest;

// Assistive technology walks the x1 editor's tree from the root of the window that holds it: the
// editor's own window, or a host wrapper's window around it. The inspector's channel identity and
// activity dot are reached as the header's buttons are.
TEST_F(EditorAccessibilityTest, TheInspectorsIdentityAndActivityDotAreReachedFromTheWindowsRoot) {
    for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "in a wrapper's window" : "in its own window");
        TorvaneAUAudioUnit unit(AUv3ProductVariant::inspector);
        auto settings = unit.monitorStore().monitorSettings();
        settings.channelLabels[1] = "Bass";
        unit.monitorStore().updateMonitorSettings(settings);
        const std::unique_ptr<juce::AudioProcessorEditor> editor(unit.createEditor());
        juce::Component wrapper;
        juce::Component& window = wrapped ? wrapper : static_cast<juce::Component&>(*editor);
        if (wrapped) {
            wrapper.addAndMakeVisible(*editor);
            wrapper.setBounds(editor->getLocalBounds());
        }
        window.addToDesktop(0);
        window.setVisible(true);

        unit.prepareToPlay(48000.0, 512);
        juce::AudioBuffer<float> audio(2, 512);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
        unit.processBlock(audio, midi);
        for (int waited = 0; waited < 2000 && testing::accessible(window, "Channel active") == nullptr; waited += 10) runMessageLoop(10);

        EXPECT_NE(testing::accessible(window, "Open settings"), nullptr);
        const auto* identity = testing::accessible(window, "Channel 1, Bass");
        ASSERT_NE(identity, nullptr);
        EXPECT_EQ(identity->getRole(), juce::AccessibilityRole::staticText);
        const auto* dot = testing::accessible(window, "Channel active");
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->getRole(), juce::AccessibilityRole::image);
        unit.releaseResources();
    }
}

} // namespace
} // namespace torvane

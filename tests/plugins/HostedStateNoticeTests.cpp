#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuiltPlugins.h"
#include "tests/plugins/HostNotices.h"
#include "tests/support/JuceGuiTest.h"

// The built x8 VST3 in JUCE's VST3 hosting, which turns the component's dirty flag into a
// non-parameter state change of the hosted instance: what the plugin tells a host of its saved
// state when a user clicks in its editor, and when the host restores a state.
namespace torvane {
namespace {

using testing::HostNotices;

std::unique_ptr<juce::AudioPluginInstance> loadVST3(AUv3ProductVariant variant) {
    for (const auto& plugin : testing::builtPlugins) {
        if (plugin.variant != variant) continue;
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        const auto bundle = juce::File(plugin.vst3Binary).getParentDirectory().getParentDirectory().getParentDirectory();
        format.findAllTypesForFile(found, bundle.getFullPathName());
        if (found.isEmpty()) return nullptr;
        juce::String error;
        auto instance = format.createInstanceFromDescription(*found[0], 48000.0, 512, error);
        if (instance != nullptr) instance->prepareToPlay(48000.0, 512);
        return instance;
    }
    return nullptr;
}

// The plugin's own JSON: its component state, base64 in the XML JUCE's host saves.
std::string pluginJson(juce::AudioPluginInstance& instance) {
    juce::MemoryBlock state;
    instance.getStateInformation(state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    if (xml == nullptr || xml->getChildByName("IComponent") == nullptr) return {};
    juce::MemoryBlock component;
    component.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText());
    return component.toString().toStdString();
}

class HostedStateNoticeTest : public testing::JuceGuiTest {
protected:
    bool waitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 1000 && !condition(); ++i) runMessageLoop(10);
        return condition();
    }
};

TEST_F(HostedStateNoticeTest, AClickInTheVST3EditorMarksTheHostsProjectModifiedAndARestoreDoesNot) {
    const auto plugin = loadVST3(AUv3ProductVariant::matrix);
    ASSERT_NE(plugin, nullptr);
    HostNotices host;
    // Each step leaves the plugin's state a state of its own: a notice tells by it which step sent
    // it, even one that comes late.
    host.describe = [&] {
        const auto json = pluginJson(*plugin);
        const bool vertical = json.find("\"multiChannelLayout\":\"vertical\"") != std::string::npos;
        const bool reverse = json.find("\"channelOrder\":\"reverse\"") != std::string::npos;
        if (vertical && !reverse) return std::string("the layout change");
        if (!vertical && reverse) return std::string("the order change");
        if (!vertical && !reverse) return std::string("the opening or the restore");
        return std::string("neither");
    };
    plugin->addListener(&host);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    runMessageLoop(500);
    EXPECT_EQ(host.stateChanges, 0) << "opening the editor told the host";
    juce::MemoryBlock opened;
    plugin->getStateInformation(opened);

    // The x8 editor's layout and order buttons (as in the hosting tests' layout click), clicked with
    // the pointer coming in from outside, as a user's does; a click the host lost is clicked again.
    const auto origin = editor->getScreenPosition();
    const auto clickUntil = [&](int x, const std::function<bool()>& changed) {
        const auto command = "xdotool mousemove 2550 1430 sleep 0.1 mousemove " + juce::String(origin.x + x) + " " +
                             juce::String(origin.y + 29) + " sleep 0.1 click 1";
        for (int click = 0; click < 3; ++click) {
            EXPECT_EQ(std::system(command.toRawUTF8()), 0);
            for (int i = 0; i < 50; ++i) {
                if (changed()) return true;
                runMessageLoop(20);
            }
        }
        return changed();
    };
    const auto holds = [&](const char* text) { return pluginJson(*plugin).find(text) != std::string::npos; };
    ASSERT_TRUE(clickUntil(722, [&] { return holds("\"multiChannelLayout\":\"vertical\""); }));
    EXPECT_TRUE(waitFor([&] { return host.stateChanges >= 1; }));
    EXPECT_EQ(host.stateChanges, 1) << "the layout change";

    // The project reopened as it was: the editor follows, the host hears nothing. Then one more
    // change: its notice comes after anything the layout change or the restore had sent.
    plugin->setStateInformation(opened.getData(), static_cast<int>(opened.getSize()));
    EXPECT_TRUE(waitFor([&] { return holds("\"multiChannelLayout\":\"horizontal\""); }));
    ASSERT_TRUE(clickUntil(820, [&] { return holds("\"channelOrder\":\"reverse\""); }));
    EXPECT_TRUE(waitFor([&] { return host.stateChanges >= 2; }));
    EXPECT_EQ(host.stateChanges, 2);
    EXPECT_EQ(host.offMessageThread, 0);
    // Per step: none for the opening or the restore, one for each change.
    EXPECT_EQ(host.described, (std::vector<std::string>{"the layout change", "the order change"}));

    editor.reset();
    plugin->removeListener(&host);
}

} // namespace
} // namespace torvane

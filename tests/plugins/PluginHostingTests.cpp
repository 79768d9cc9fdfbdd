#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <malloc.h>

#include <nlohmann/json.hpp>

#include "BuiltPlugins.h"
#include "audiounit/engine/AUv3ProductVariant.h"
#include "audiounit/views/AUv3MonitorView.h"
#include "tests/plugins/LocalEditorView.h"
#include "tests/plugins/MidiTestData.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/RealtimeCounting.h"
#include "tests/support/XImagePicture.h"

// After every JUCE and view header: Xlib defines macros such as KeyPress.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The built plugins loaded the way a host loads them, with JUCE's own VST3 and LV2 hosting.
namespace torvane {
namespace {

using testing::TimedMessage;
using Json = nlohmann::json;

enum class Format { vst3, lv2 };

struct PluginCase {
    Format format;
    AUv3ProductVariant variant;
};

const testing::BuiltPlugin& built(AUv3ProductVariant variant) {
    for (const auto& plugin : testing::builtPlugins) {
        if (plugin.variant == variant) {
            return plugin;
        }
    }
    throw std::logic_error("no such plugin");
}

class JuceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { juce_ = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce_.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce_;
};
const auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment(new JuceEnvironment);

std::unique_ptr<juce::AudioPluginInstance> load(Format format, AUv3ProductVariant variant) {
    const auto& plugin = built(variant);
    juce::OwnedArray<juce::PluginDescription> found;
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    if (format == Format::vst3) {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        const auto bundle = juce::File(plugin.vst3Binary).getParentDirectory().getParentDirectory().getParentDirectory();
        pluginFormat->findAllTypesForFile(found, bundle.getFullPathName());
    } else {
        pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        const auto folder = juce::File(plugin.lv2Binary).getParentDirectory().getParentDirectory();
        const auto uris = pluginFormat->searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), true, false);
        for (const auto& uri : uris) {
            if (uri == plugin.lv2Uri) {
                pluginFormat->findAllTypesForFile(found, uri);
            }
        }
    }
    if (found.isEmpty()) {
        ADD_FAILURE() << "plugin not found: " << plugin.vst3Binary << " / " << plugin.lv2Uri;
        return nullptr;
    }
    juce::String error;
    auto instance = pluginFormat->createInstanceFromDescription(*found[0], 48000.0, 512, error);
    EXPECT_NE(instance, nullptr) << error;
    if (instance != nullptr) {
        instance->enableAllBuses();
        instance->prepareToPlay(48000.0, 512);
    }
    return instance;
}

juce::MemoryBlock stateOf(juce::AudioPluginInstance& instance) {
    juce::MemoryBlock state;
    instance.getStateInformation(state);
    return state;
}

// The plugin's own saved JSON inside what the host saved, and the host's state with other JSON
// put in its place. VST3: the plugin's component state, base64 in the host's XML, followed by
// JUCE's private data after a run of zero bytes. LV2: the state string property of the turtle
// text, in JUCE's base64.
const std::regex lv2StateString(R"re((StateString>\s+")([^"]*)")re");

std::pair<std::string, std::string> splitComponentState(const juce::MemoryBlock& component) {
    const std::string bytes(static_cast<const char*>(component.getData()), component.getSize());
    const auto end = bytes.find('\0');
    return {bytes.substr(0, end), end == std::string::npos ? std::string() : bytes.substr(end)};
}

std::string pluginJson(Format format, const juce::MemoryBlock& hostState) {
    juce::MemoryBlock decoded;
    if (format == Format::vst3) {
        const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
        if (xml == nullptr || xml->getChildByName("IComponent") == nullptr) {
            return {};
        }
        decoded.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText());
        return splitComponentState(decoded).first;
    }
    const std::string text(static_cast<const char*>(hostState.getData()), hostState.getSize());
    std::smatch match;
    if (!std::regex_search(text, match, lv2StateString)) {
        return {};
    }
    decoded.fromBase64Encoding(juce::String(match[2].str()));
    return decoded.toString().toStdString();
}

juce::MemoryBlock withPluginJson(Format format, const juce::MemoryBlock& hostState, const std::string& json) {
    juce::MemoryBlock replaced;
    if (format == Format::vst3) {
        auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
        auto* component = xml->getChildByName("IComponent");
        juce::MemoryBlock decoded;
        decoded.fromBase64Encoding(component->getAllSubText());
        const std::string bytes = json + splitComponentState(decoded).second;
        component->deleteAllTextElements();
        component->addTextElement(juce::MemoryBlock(bytes.data(), bytes.size()).toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary(*xml, replaced);
        return replaced;
    }
    std::string text(static_cast<const char*>(hostState.getData()), hostState.getSize());
    std::smatch match;
    if (std::regex_search(text, match, lv2StateString)) {
        const auto encoded = juce::MemoryBlock(json.data(), json.size()).toBase64Encoding().toStdString();
        text.replace(static_cast<std::size_t>(match.position(2)), static_cast<std::size_t>(match.length(2)), encoded);
    }
    replaced.append(text.data(), text.size());
    return replaced;
}

// Another build's state as this build's host would hand it over: for LV2 the state names the
// plugin it belongs to, so a host moving it renames that.
juce::MemoryBlock movedTo(Format format, juce::MemoryBlock state, AUv3ProductVariant from, AUv3ProductVariant to) {
    if (format == Format::vst3) {
        return state;
    }
    std::string text(static_cast<const char*>(state.getData()), state.getSize());
    const std::string oldUri = built(from).lv2Uri;
    const std::string newUri = built(to).lv2Uri;
    for (auto at = text.find(oldUri); at != std::string::npos; at = text.find(oldUri, at + newUri.size())) {
        text.replace(at, oldUri.size(), newUri);
    }
    return juce::MemoryBlock(text.data(), text.size());
}

class PluginHostingTest : public ::testing::TestWithParam<PluginCase> {
protected:
    Format format() const { return GetParam().format; }
    AUv3ProductVariant variant() const { return GetParam().variant; }
};

TEST_P(PluginHostingTest, LoadsWithStereoBussesAndMIDIInAndOut) {
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName().toStdString(), traits(variant()).productName);
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_TRUE(plugin->producesMidi());
    EXPECT_EQ(plugin->getBusCount(true), 1);
    EXPECT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getChannelLayoutOfBus(true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ(plugin->getChannelLayoutOfBus(false, 0), juce::AudioChannelSet::stereo());
}

TEST_P(PluginHostingTest, OpensItsEditorAtItsBuildsSize) {
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    // A host shows the editor in a window of its own.
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible(true);
    const auto size = traits(variant()).preferredContentSize;
    EXPECT_EQ(editor->getWidth(), size.width);
    EXPECT_EQ(editor->getHeight(), size.height);
    editor.reset();
    EXPECT_EQ(plugin->getActiveEditor(), nullptr);
}

// Windows on the display: each editor the plugin opens is an X window of its own.
int topLevelWindowCount() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return -1;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    if (children != nullptr) XFree(children);
    XCloseDisplay(display);
    return static_cast<int>(count);
}

TEST_P(PluginHostingTest, EditorsOpenAndCloseWithoutLeavingAnythingBehind) {
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    juce::AudioBuffer<float> audio(2, 512);
    const auto cycle = [&] {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible(true);
        // The editor paints and follows the store while blocks are processed.
        for (int block = 0; block < 3; ++block) {
            juce::MidiBuffer midi = testing::bufferOf(testing::mixedHostMIDI());
            plugin->processBlock(audio, midi);
            juce::Thread::sleep(20);
            testing::runMessageLoop(10);
        }
        editor.reset();
        // The store keeps draining after the editor has gone.
        testing::runMessageLoop(60);
    };
    // The first editor leaves what JUCE keeps for good (its message window, caches): the baseline.
    // The monitor's lists and tables fill up to their caps with the MIDI played: they are full
    // before the baseline, so what they hold is not counted as growth.
    for (int block = 0; block < 100; ++block) {
        juce::MidiBuffer midi = testing::bufferOf(testing::mixedHostMIDI());
        plugin->processBlock(audio, midi);
        if (block % 10 == 0) testing::runMessageLoop(60);
    }
    // Both heap readings come after the posted work has run: on a loaded machine a cycle's own
    // 60 ms may not be enough for it.
    cycle();
    testing::runMessageLoop(300);
    const int windows = topLevelWindowCount();
    const auto heap = mallinfo2().uordblks;
    for (int i = 0; i < 19; ++i) cycle();
    testing::runMessageLoop(300);
    EXPECT_EQ(topLevelWindowCount(), windows);
    // Slack for the allocator's own bookkeeping and JUCE's caches: 19 leaked editors, or a leak of
    // 64 KB a cycle, would exceed it.
    EXPECT_LT(static_cast<double>(mallinfo2().uordblks), static_cast<double>(heap) + 1024.0 * 1024.0);
    EXPECT_EQ(plugin->getActiveEditor(), nullptr);
    // MIDI still passes bit-exact.
    juce::AudioBuffer<float> noise(2, 512);
    testing::fillWithNoise(noise, 7);
    const juce::AudioBuffer<float> original(noise);
    juce::MidiBuffer midi = testing::bufferOf(testing::mixedHostMIDI());
    plugin->processBlock(noise, midi);
    EXPECT_TRUE(testing::bitExact(noise, original));
}

// The pixels of a screen area as the display shows them.
juce::Image captureScreen(juce::Rectangle<int> area) {
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return image;
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                                 static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap)) {
        image = testing::pictureOf(*shot, area.getWidth(), area.getHeight());
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// JUCE's LV2 host embeds the plugin's window in a window of its own that now and then stays 1 × 1,
// so the editor shows black. Changing the editor's size and back asks the host to size it again.
bool isBlack(const juce::Image& image) {
    for (int y = 0; y < image.getHeight(); y += 4) {
        for (int x = 0; x < image.getWidth(); x += 4) {
            if (image.getPixelAt(x, y).getBrightness() > 0.0f) return false;
        }
    }
    return true;
}

void nudgeEmbedding(juce::Component& editor) {
    const auto size = editor.getBounds();
    editor.setSize(size.getWidth() + 1, size.getHeight());
    testing::runMessageLoop(100);
    editor.setBounds(size);
}

// Whether the hosted editor's window shows on the display (not black), nudging the embedding while
// it does not, for up to about three seconds.
bool editorShows(juce::Component& editor) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!isBlack(captureScreen(editor.getScreenBounds()))) return true;
        nudgeEmbedding(editor);
        testing::runMessageLoop(200);
    }
    return false;
}

// What a hosted editor shows is what the editor's view paints in this process for a fresh store of
// the same build: the plugin's own window, captured from the display, against an image of
// AUv3MonitorView (the status pill, which animates, left out).
TEST_P(PluginHostingTest, TheHostedEditorShowsWhatItsViewPaints) {
    // The pointer away from where the editor opens: a control under it would show its hover look.
    ASSERT_EQ(std::system("xdotool mousemove 2550 1430 sleep 0.1"), 0);
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    testing::runMessageLoop(800);  // a few drains and their repaints
    const auto area = editor->getScreenBounds();

    testing::LocalEditorView local(variant(), area.withZeroOrigin());
    auto& view = local.view;
    const auto painted = view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f);
    const auto pill = view.getLocalArea(&view.statusPill(), view.statusPill().getLocalBounds()).expanded(12);

    // Both sides draw with the same code and typefaces: the images match but for a stray pixel. A
    // loaded machine may need a little longer to show the editor.
    constexpr int allowed = 16;
    juce::Image hosted;
    int compared = 0, differing = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        hosted = captureScreen(area);
        compared = 0;
        differing = 0;
        for (int y = 0; y < area.getHeight(); ++y) {
            for (int x = 0; x < area.getWidth(); ++x) {
                if (pill.contains(x, y)) continue;
                ++compared;
                const auto a = hosted.getPixelAt(x, y);
                const auto b = painted.getPixelAt(x, y);
                const int distance = std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                               std::abs(a.getBlue() - b.getBlue())});
                if (distance > 3) ++differing;
            }
        }
        if (differing <= allowed) break;
        nudgeEmbedding(*editor);
        testing::runMessageLoop(300);
    }
    ASSERT_GT(compared, 0);
    EXPECT_LE(differing, allowed) << differing << " of " << compared << " pixels differ"
                                  << (isBlack(hosted) ? " (the editor shows black)" : "");
    editor.reset();
}

// The matrix builds, whose editors have a layout button.
class MatrixPluginHostingTest : public PluginHostingTest {};

// A click on the editor's layout button, as a user's pointer sends it to the plugin's own window,
// changes the layout in the state the host saves.
TEST_P(MatrixPluginHostingTest, AClickOnTheLayoutButtonChangesTheSavedState) {
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    testing::runMessageLoop(500);
    ASSERT_TRUE(editorShows(*editor)) << "the hosted editor shows black";
    EXPECT_NE(pluginJson(format(), stateOf(*plugin)).find("\"multiChannelLayout\":\"horizontal\""), std::string::npos);
    testing::LocalEditorView local(variant(), editor->getLocalBounds());
    auto* layoutButton = local.view.control("Layout");
    ASSERT_NE(layoutButton, nullptr);
    const auto at = editor->getScreenPosition() + local.centreOf(*layoutButton);
    // The pointer comes in from outside, as a user's does. Not --sync: it waits for a move that never
    // comes when the pointer is already there.
    const auto command = juce::String("xdotool mousemove 2550 1430 sleep 0.1 mousemove ") + juce::String(at.x) + " " + juce::String(at.y) +
                         " sleep 0.1 click 1";
    // A host can lose a click on the window it embeds (JUCE's LV2 host about one in twenty here); a
    // user clicks again, and so does the test, once a second has passed without a change.
    const auto vertical = [&] { return pluginJson(format(), stateOf(*plugin)).find("\"multiChannelLayout\":\"vertical\"") != std::string::npos; };
    bool changed = false;
    for (int click = 0; click < 3 && !changed; ++click) {
        ASSERT_EQ(std::system(command.toRawUTF8()), 0);
        for (int i = 0; i < 50 && !changed; ++i) {
            testing::runMessageLoop(20);
            changed = vertical();
        }
    }
    EXPECT_TRUE(changed) << pluginJson(format(), stateOf(*plugin));
    editor.reset();
}

// The builds in the hosts whose editors take typed keys. JUCE's LV2 host, when a click moves the X
// focus into the plugin's window, takes it back to its own window around it (its XEmbed code), and
// the clicked field loses the keyboard in about one run in three, however often it is clicked: the
// LV2 builds are typed into in jalv instead (JalvEditorTypingTests.cpp).
class TypingPluginHostingTest : public PluginHostingTest {};

// In each editor a user opens the settings, then the channel-names page, and types a name into the
// first row with the keyboard: the name arrives in the state the host saves. Where to click is taken
// from the same view laid out in this process at the editor's size.
TEST_P(TypingPluginHostingTest, AChannelNameTypedInTheSettingsSheetArrivesInTheSavedState) {
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    testing::runMessageLoop(500);
    const auto origin = editor->getScreenPosition();

    testing::LocalEditorView local(variant(), editor->getLocalBounds());
    const auto places = local.channelNamePlaces();
    ASSERT_TRUE(places.has_value());

    const auto run = [&](const juce::String& command) {
        ASSERT_EQ(std::system(command.toRawUTF8()), 0) << command;
        testing::runMessageLoop(300);
    };
    const auto clickAt = [&](juce::Point<int> point) {
        run("xdotool mousemove " + juce::String(origin.x + point.x) + " " + juce::String(origin.y + point.y) + " sleep 0.1 click 1");
        testing::runMessageLoop(200);
    };
    clickAt(places->settings);
    clickAt(places->namesRow);
    clickAt(places->field);
    run("xdotool type --delay 30 Bass");
    run("xdotool key Return");
    std::string json;
    for (int i = 0; i < 100; ++i) {
        testing::runMessageLoop(20);
        json = pluginJson(format(), stateOf(*plugin));
        if (json.find("\"Bass\"") != std::string::npos) break;
    }
    EXPECT_NE(json.find("\"channelLabels\":{\"1\":\"Bass\"}"), std::string::npos) << json;
    editor.reset();
}

TEST_P(PluginHostingTest, PassesAudioAndMIDIThroughAtTheirOffsets) {
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    for (int block = 0; block < 3; ++block) {
        juce::AudioBuffer<float> audio(2, 512);
        testing::fillWithNoise(audio, block);
        const juce::AudioBuffer<float> original(audio);
        const auto midiIn = testing::mixedHostMIDI();
        juce::MidiBuffer midi = testing::bufferOf(midiIn);
        plugin->processBlock(audio, midi);

        EXPECT_TRUE(testing::bitExact(audio, original)) << "block " << block;
        // System exclusive is never passed through. LV2 carries every other byte at its offset.
        std::vector<TimedMessage> expected = midiIn;
        std::erase_if(expected, testing::isSystemExclusive);
        const auto out = testing::messagesOf(midi);
        if (format() == Format::lv2) {
            EXPECT_EQ(out, expected) << "block " << block;
            continue;
        }
        // VST3 event busses carry channel messages but no clock or other real-time bytes.
        // Controllers, pitch bend and channel pressure travel as parameter changes, which JUCE's
        // host applies at the start of the block; notes, poly pressure and program changes keep
        // their offsets.
        EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const TimedMessage& m) { return m.bytes[0] >= 0xF8; }));
        std::vector<TimedMessage> channelOut = out;
        std::erase_if(channelOut, [](const TimedMessage& m) { return !testing::isChannelMessage(m); });
        std::erase_if(expected, [](const TimedMessage& m) { return !testing::isChannelMessage(m); });
        const auto travelsAsParameter = [](const TimedMessage& m) {
            const auto kind = m.bytes[0] & 0xF0;
            return kind == 0xB0 || kind == 0xD0 || kind == 0xE0;
        };
        for (auto& message : expected) {
            if (travelsAsParameter(message)) {
                message.samplePosition = 0;
            }
        }
        const auto byPositionAndBytes = [](const TimedMessage& a, const TimedMessage& b) {
            return std::tie(a.samplePosition, a.bytes) < std::tie(b.samplePosition, b.bytes);
        };
        std::sort(channelOut.begin(), channelOut.end(), byPositionAndBytes);
        std::sort(expected.begin(), expected.end(), byPositionAndBytes);
        EXPECT_EQ(channelOut, expected) << "block " << block;
    }
}

// Counted inside the plugin's processBlock only: around it, JUCE's format wrappers (in the plugin
// and in the host) take uncontended locks of their own and the host converts events.
TEST_P(PluginHostingTest, ProcessBlockNeitherAllocatesNorLocks) {
    if (!testing::realtimeCountingAvailable()) {
        GTEST_SKIP() << "allocation counting is not available in this build";
    }
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    const auto& binary = format() == Format::vst3 ? built(variant()).vst3Binary : built(variant()).lv2Binary;
    const auto processBlock =
        testing::loadedFunction(binary, "_ZN7torvane18TorvaneAUAudioUnit12processBlockERN4juce11AudioBufferIfEE");
    ASSERT_TRUE(processBlock.has_value()) << binary;
    // With the editor open and repainting as the store drains.
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->addToDesktop(0);
    editor->setVisible(true);
    juce::AudioBuffer<float> audio(2, 512);
    const juce::MidiBuffer input = testing::bufferOf(testing::mixedHostMIDI());
    juce::MidiBuffer midi;
    midi.ensureSize(64 * 1024);
    for (int block = 0; block < 6; ++block) {
        midi.clear();
        midi.addEvents(input, 0, -1, 0);
        testing::RealtimeScope scope(*processBlock);
        plugin->processBlock(audio, midi);
        const auto counts = scope.counts();
        testing::runMessageLoop(60);
        if (block == 0) {
            continue;  // warm-up
        }
        EXPECT_EQ(counts, testing::realtimeSafe) << "block " << block;
    }
    editor.reset();
    // Counting does reach into the plugin: the wrapper's lock around processBlock is seen when
    // everything on this thread counts.
    testing::RealtimeScope everything;
    plugin->processBlock(audio, midi);
    EXPECT_GE(everything.counts().mutexLocks, 1u);
}

TEST_P(PluginHostingTest, StateRoundTripsIntoAFreshInstance) {
    const auto plugin = load(format(), variant());
    ASSERT_NE(plugin, nullptr);
    const Json chosen = {
        {"selectedMonitorChannel", 7},
        {"allChannelsModeEnabled", true},
        {"monitorSettings", {{"visibleChannels", {9, 3}}, {"channelLabels", {{"3", "Bass"}}}, {"showNoteEvents", false}}},
    };
    const auto given = withPluginJson(format(), stateOf(*plugin), chosen.dump());
    plugin->setStateInformation(given.getData(), static_cast<int>(given.getSize()));
    const auto saved = stateOf(*plugin);

    const Json json = Json::parse(pluginJson(format(), saved));
    EXPECT_EQ(json["selectedMonitorChannel"], 7);
    EXPECT_EQ(json.contains("allChannelsModeEnabled"), variant() == AUv3ProductVariant::inspector);
    EXPECT_EQ(json["monitorSettings"]["channelLabels"], Json({{"3", "Bass"}}));
    EXPECT_EQ(json["monitorSettings"]["showNoteEvents"], false);
    EXPECT_EQ(json["monitorSettings"]["visibleChannels"],
              variant() == AUv3ProductVariant::inspector ? Json({9, 3}) : Json({3, 9}));

    const auto fresh = load(format(), variant());
    ASSERT_NE(fresh, nullptr);
    fresh->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(stateOf(*fresh), saved);
}

class CrossBuildStateTest : public ::testing::TestWithParam<Format> {
protected:
    Format format() const { return GetParam(); }
};

TEST_P(CrossBuildStateTest, OtherBuildsStatesAreNormalisedForTheMatrixBuild) {
    const auto sixteen = load(format(), AUv3ProductVariant::matrix16);
    const auto inspector = load(format(), AUv3ProductVariant::inspector);
    const auto matrix = load(format(), AUv3ProductVariant::matrix);
    ASSERT_TRUE(sixteen && inspector && matrix);

    const auto wide = movedTo(format(), stateOf(*sixteen), AUv3ProductVariant::matrix16, AUv3ProductVariant::matrix);
    matrix->setStateInformation(wide.getData(), static_cast<int>(wide.getSize()));
    EXPECT_EQ(Json::parse(pluginJson(format(), stateOf(*matrix)))["monitorSettings"]["visibleChannels"],
              Json({1, 2, 3, 4, 5, 6, 7, 8}));

    const Json allChannels = {{"selectedMonitorChannel", 4}, {"allChannelsModeEnabled", true}};
    const auto on = withPluginJson(format(), stateOf(*inspector), allChannels.dump());
    inspector->setStateInformation(on.getData(), static_cast<int>(on.getSize()));
    ASSERT_EQ(Json::parse(pluginJson(format(), stateOf(*inspector)))["allChannelsModeEnabled"], true);
    const auto moved = movedTo(format(), stateOf(*inspector), AUv3ProductVariant::inspector, AUv3ProductVariant::matrix);
    matrix->setStateInformation(moved.getData(), static_cast<int>(moved.getSize()));
    const Json restored = Json::parse(pluginJson(format(), stateOf(*matrix)));
    EXPECT_EQ(restored["selectedMonitorChannel"], 4);
    EXPECT_FALSE(restored.contains("allChannelsModeEnabled"));
}

std::vector<PluginCase> allCases() {
    std::vector<PluginCase> cases;
    for (const auto format : {Format::vst3, Format::lv2}) {
        for (const auto variant :
             {AUv3ProductVariant::inspector, AUv3ProductVariant::matrix, AUv3ProductVariant::matrix16}) {
            cases.push_back({format, variant});
        }
    }
    return cases;
}

std::vector<PluginCase> matrixCases() {
    std::vector<PluginCase> cases = allCases();
    std::erase_if(cases, [](const PluginCase& c) { return c.variant == AUv3ProductVariant::inspector; });
    return cases;
}

std::vector<PluginCase> vst3Cases() {
    std::vector<PluginCase> cases = allCases();
    std::erase_if(cases, [](const PluginCase& c) { return c.format != Format::vst3; });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, CrossBuildStateTest, ::testing::Values(Format::vst3, Format::lv2),
                         [](const auto& test) { return std::string(test.param == Format::vst3 ? "VST3" : "LV2"); });

std::string caseName(const ::testing::TestParamInfo<PluginCase>& test) {
    return std::string(test.param.format == Format::vst3 ? "VST3_" : "LV2_") +
           std::string(traits(test.param.variant).productName.substr(8));
}

INSTANTIATE_TEST_SUITE_P(Builds, PluginHostingTest, ::testing::ValuesIn(allCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Builds, MatrixPluginHostingTest, ::testing::ValuesIn(matrixCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Builds, TypingPluginHostingTest, ::testing::ValuesIn(vst3Cases()), caseName);

} // namespace
} // namespace torvane

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "BuiltPlugins.h"
#include "tests/plugins/LocalEditorView.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/TemporaryFolder.h"

// After every JUCE and view header: Xlib defines macros such as KeyPress.
#include <X11/Xlib.h>

extern char** environ;

namespace torvane::testing {
void PrintTo(const BuiltPlugin& plugin, std::ostream* out) { *out << plugin.lv2Uri; }
} // namespace torvane::testing

// Each LV2 build's editor in jalv.gtk3, the reference LV2 host, on the test display, used as a person
// uses it: Settings, "Edit Channel Names", a click into channel 1's name field, "Bass" typed and
// Return, "Done"; then jalv's own File > Save saves the state, where the name is read back. Where to click is taken from the editor's view laid out in this process at the build's size.
namespace torvane {
namespace {

using namespace std::chrono_literals;

template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// What a shell command prints, without its last line break.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        ::pclose(pipe);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// jalv.gtk3 running one plugin from a work folder (where its dialogs start), in a session of its own
// (home, settings and session bus), stopped at the end with everything that session started.
class Jalv {
public:
    Jalv(const std::filesystem::path& lv2Folder, const std::string& uri, const std::filesystem::path& work) {
        const auto script = "cd '" + work.string() + "' && exec env LV2_PATH='" + lv2Folder.string() + "' '" +
                            TORVANE_PRIVATE_SESSION_SCRIPT + "' '" + (work / "session").string() + "' jalv.gtk3 '" + uri +
                            "' </dev/null >jalv.log 2>&1";
        const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        if (::posix_spawnp(&pid_, "sh", nullptr, &attributes, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        ::posix_spawnattr_destroy(&attributes);
    }
    // jalv closes its JACK client as it ends; the next test on the JACK server starts once it has
    // gone (a client killed in the graph of the synchronous test server holds the server's cycles
    // until the server has seen it go).
    ~Jalv() {
        if (pid_ == 0) return;
        ::kill(-pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        const auto groupRuns = "pgrep --pgroup " + std::to_string(pid_) + " --runstates R,S,D,T,t >/dev/null";
        if (!waitFor([&] { return !run(groupRuns); }, 30s)) ::kill(-pid_, SIGKILL);
    }
    Jalv(const Jalv&) = delete;
    Jalv& operator=(const Jalv&) = delete;

private:
    pid_t pid_ = 0;
};

// The editor's own window inside jalv's: the one of the build's size that another client (the
// plugin's JUCE) made.
::Window editorWindowIn(Display* display, ::Window window, ::Window topLevel, AUv3ContentSize size) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        const bool otherClient = (children[i] >> 21) != (topLevel >> 21);
        if (otherClient && XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            attributes.width == size.width && attributes.height == size.height) {
            found = children[i];
        } else {
            found = editorWindowIn(display, children[i], topLevel, size);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

juce::Point<int> screenPosition(Display* display, ::Window window) {
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

class JalvEditorTyping : public testing::JuceGuiTest, public ::testing::WithParamInterface<testing::BuiltPlugin> {};

TEST_P(JalvEditorTyping, AChannelNameTypedIntoTheEditorArrivesInTheStateJalvSaves) {
    const auto& plugin = GetParam();
    const auto& build = traits(plugin.variant);
    const testing::TemporaryFolder work;
    const Jalv jalv(std::filesystem::path(plugin.lv2Binary).parent_path().parent_path(), plugin.lv2Uri, work.path());

    // A window that goes while xdotool walks the window tree ends its search with an X error: a look
    // that fails is taken again.
    std::string topLevel;
    waitFor([&] { return !(topLevel = output("xdotool search --onlyvisible --name '^" + std::string(build.productName) + "$' 2>/dev/null | head -n1")).empty(); }, 30s);
    ASSERT_FALSE(topLevel.empty()) << "jalv showed no window: " << output("tail -20 '" + work.path().string() + "/jalv.log'");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ::Window editor = 0;
    ASSERT_TRUE(waitFor([&] { return (editor = editorWindowIn(display, std::stoul(topLevel), std::stoul(topLevel), build.preferredContentSize)) != 0; }, 20s))
        << "no editor window of " << build.preferredContentSize.width << " x " << build.preferredContentSize.height << " inside jalv's";
    const auto origin = screenPosition(display, editor);
    XCloseDisplay(display);

    testing::LocalEditorView local(plugin.variant, {0, 0, build.preferredContentSize.width, build.preferredContentSize.height});
    const auto places = local.channelNamePlaces();
    ASSERT_TRUE(places.has_value());

    const auto moveTo = [&](juce::Point<int> point) {
        return "xdotool mousemove " + std::to_string(origin.x + point.x) + " " + std::to_string(origin.y + point.y);
    };
    const auto click = [&](juce::Point<int> point) { return run(moveTo(point) + " sleep 0.1 click 1 sleep 0.6"); };
    // The editor paints its first frames while the pointer comes in from outside.
    ASSERT_TRUE(run("xdotool mousemove 2550 1430 sleep 1"));
    ASSERT_TRUE(click(places->settings));
    ASSERT_TRUE(click(places->namesRow));
    ASSERT_TRUE(click(places->field));
    ASSERT_TRUE(run("xdotool type --delay 40 Bass"));
    ASSERT_TRUE(run("xdotool key Return sleep 0.3"));
    ASSERT_TRUE(click(places->done));

    // jalv's "Save" from its File menu, at the left of its menu bar just above the editor: the open
    // menu holds the keyboard, whichever window had it. A person whose click did nothing (the host
    // busy elsewhere) clicks again.
    const auto focus = [] { return output("xdotool getwindowfocus 2>/dev/null"); };
    std::string dialog;
    for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
        const std::string closeMenu = attempt > 0 ? "key Escape " : "";
        ASSERT_TRUE(run("xdotool " + closeMenu + moveTo({15, -12}).substr(8) + " sleep 0.1 click 1 sleep 0.5 key Down Return"));
        dialog = output("timeout 10 xdotool search --sync --onlyvisible --name '^Save State$' | head -n1");
    }
    ASSERT_FALSE(dialog.empty()) << "jalv's File menu showed no Save State dialog";
    ASSERT_TRUE(run("xdotool windowfocus " + dialog));
    ASSERT_TRUE(waitFor([&] { return focus() == dialog; }, 20s)) << "jalv's dialog did not get the keyboard";
    ASSERT_TRUE(run("xdotool type --delay 20 saved"));
    // GTK's file dialog takes a Return that comes while it is still busy with the typed name as nothing.
    const auto dialogOpen = [&] { return run("xdotool search --onlyvisible --name '^Save State$' >/dev/null"); };
    for (int i = 0; i < 20 && dialogOpen(); ++i) run("xdotool key Return sleep 0.5");
    const auto state = work.path() / "saved" / "state.ttl";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(state) && std::filesystem::file_size(state) > 0; }, 20s)) << "jalv saved no state";
    EXPECT_EQ(output(std::string("python3 ") + TORVANE_PLUGIN_STATE_SCRIPT + " '" + (work.path() / "saved").string() + "' labels"),
              R"({"1":"Bass"})");
}

INSTANTIATE_TEST_SUITE_P(Builds, JalvEditorTyping, ::testing::ValuesIn(testing::builtPlugins),
                         [](const auto& test) { return std::string(traits(test.param.variant).productName.substr(8)); });

} // namespace
} // namespace torvane

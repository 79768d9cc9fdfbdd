/*
 * Drives the save dialog by real button clicks and checks where it opens, which names it accepts
 * and which path it hands back. HOME points at a temporary folder for the length of a test, so the
 * start folder depends only on what the test creates there. The fixture asks for a file, finds the
 * dialog among the desktop's windows and runs the message loop until the callback fills `answer`.
 * That answer and the dialog pointer are shared by the helpers, so `answer` must be reset before
 * the dialog is opened again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/log/JuceSaveFileChooser.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/TemporaryFolder.h"
#include "ui/DialogLook.h"

namespace torvane {
namespace {

// The home folder is this one while it lives.
class ScopedHome {
public:
    // Keeps a copy of the old value, because the pointer from getenv may no longer hold once
    // setenv changes the environment.
    explicit ScopedHome(const std::filesystem::path& home) {
        if (const char* previous = std::getenv("HOME")) previous_ = previous;
        ::setenv("HOME", home.c_str(), 1);
    }
    // An empty optional means that HOME was not set at all, so it is removed again rather than set
    // to an empty text.
    ~ScopedHome() {
        if (previous_) {
            ::setenv("HOME", previous_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

private:
    std::optional<std::string> previous_;
};

// Searches depth first, the root itself before its children, and returns the first match or null.
// Callers must name Kind, which cannot be deduced from the root.
template <typename Kind>
Kind* findIn(juce::Component& root, const std::function<bool(Kind&)>& matches = [](Kind&) { return true; }) {
    if (auto* found = dynamic_cast<Kind*>(&root); found != nullptr && matches(*found)) return found;
    for (auto* child : root.getChildren()) {
        if (auto* found = findIn<Kind>(*child, matches)) return found;
    }
    return nullptr;
}

// Looks at top-level windows only and skips hidden ones, so a dialog that is closed but still on
// the desktop is not taken for the open one.
template <typename Kind>
Kind* onDesktop() {
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i) {
        if (auto* found = dynamic_cast<Kind*>(desktop.getComponent(i)); found != nullptr && found->isVisible()) return found;
    }
    return nullptr;
}

juce::TextButton* button(juce::Component& root, const juce::String& text) {
    return findIn<juce::TextButton>(root, [&](juce::TextButton& b) { return b.getButtonText() == text; });
}

class JuceSaveFileChooserTest : public testing::JuceGuiTest {
protected:
    testing::TemporaryFolder home;
    // Must come after `home`, whose path it reads. Members go in reverse order, so HOME is
    // restored before the folder object is destroyed.
    ScopedHome scopedHome{home.path()};
    juce::Component window;
    JuceSaveFileChooser chooser{window, [] { return false; }};
    // The outer optional tells whether the callback has run, the inner one what it gave: a path,
    // or nothing after Cancel.
    std::optional<std::optional<std::filesystem::path>> answer;

    // Opens the text export's dialog and returns its browser.
    juce::FileBrowserComponent& open() {
        chooser.choose({"Export Torvane Log", "Torvane Log.txt", ".txt"},
                       [this](std::optional<std::filesystem::path> chosen) { answer = chosen; });
        dialog = onDesktop<juce::FileChooserDialogBox>();
        EXPECT_NE(dialog, nullptr);
        return *findIn<juce::FileBrowserComponent>(*dialog);
    }
    template <typename Condition>
    bool waitFor(Condition condition) {
        // Gives up after 500 turns, so a callback that never comes fails the test instead of
        // hanging it.
        for (int i = 0; i < 500 && !condition(); ++i) runMessageLoop(10);
        return condition();
    }
    void cancel() {
        // triggerClick only posts the click; the answer can arrive no sooner than the message loop
        // runs.
        button(*dialog, "Cancel")->triggerClick();
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, std::nullopt);
        answer.reset();
        runMessageLoop(20);
    }

    juce::FileChooserDialogBox* dialog = nullptr;
};

TEST_F(JuceSaveFileChooserTest, OpensInTheDocumentsFolderOrElseInTheHomeFolder) {
    auto& browser = open();
    EXPECT_EQ(browser.getRoot().getFullPathName().toStdString(), home.path().string());
    EXPECT_EQ(browser.getSelectedFile(0).getFileName(), "Torvane Log.txt");
    cancel();

    std::filesystem::create_directory(home / "Documents");
    EXPECT_EQ(open().getRoot().getFullPathName().toStdString(), (home / "Documents").string());
    cancel();
}

TEST_F(JuceSaveFileChooserTest, AsksBeforeReplacingTheFileThatWillBeWritten) {
    std::filesystem::create_directory(home / "Documents");
    const auto take1 = home / "Documents" / "take1.txt";
    std::ofstream(take1) << "old";
    auto& browser = open();
    EXPECT_TRUE(browser.isFileSuitable(juce::File(take1.string())));
    EXPECT_FALSE(browser.isFileSuitable(juce::File((home / "Documents" / "take1.csv").string())));

    // "take1" is written as take1.txt, which exists: the question names it.
    browser.setFileName("take1");
    button(*dialog, "Save")->triggerClick();
    juce::AlertWindow* question = nullptr;
    // An answer also ends the wait, so a save without a question fails at once with the message
    // below instead of using up the turns.
    ASSERT_TRUE(waitFor([&] { return (question = onDesktop<juce::AlertWindow>()) != nullptr || answer.has_value(); }));
    ASSERT_NE(question, nullptr) << "take1.txt was replaced without asking";
    EXPECT_TRUE(question->getDescription().contains(juce::String(take1.string()))) << question->getDescription();
    // Both in the look of the application's dialogs.
    EXPECT_EQ(&dialog->getLookAndFeel(), &dialogLook());
    EXPECT_EQ(&question->getLookAndFeel(), &dialogLook());
    button(*question, "Overwrite")->triggerClick();
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::optional<std::filesystem::path>(take1));
    answer.reset();
    runMessageLoop(20);

    // A new name needs no question.
    open().setFileName("take2");
    button(*dialog, "Save")->triggerClick();
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::optional<std::filesystem::path>(home / "Documents" / "take2.txt"));
    runMessageLoop(20);
}

} // namespace
} // namespace torvane

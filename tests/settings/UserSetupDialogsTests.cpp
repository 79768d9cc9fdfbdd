/*
 * Drives the save-as, rename and delete dialogs against a real engine, with no window: a scripted
 * presenter stands where the alerts would be and answers in the same call. Each test fills the
 * script, opens a dialog, then compares the titles that were asked and the preset names left in
 * the engine. A follow-up alert is presented from inside the answer to the one before, so one call
 * can run a whole flow. An empty script leaves an alert unanswered, which lets a test inspect the
 * request itself.
 */
#include <gtest/gtest.h>

#include <deque>

#include "app/settings/UserSetupDialogs.h"
#include "tests/engine/EngineFixture.h"

namespace torvane {
namespace {

// Answers each alert with the next scripted step and keeps what was asked.
class ScriptedPresenter final : public SetupDialogPresenter {
public:
    using Step = std::function<SetupDialogAnswer(const SetupDialogRequest&)>;
    // Used from the front, one per alert. Tests replace the whole queue before a flow, so a step
    // left unused cannot leak into the next.
    std::deque<Step> steps;
    std::vector<SetupDialogRequest> shown;

    // The request is recorded before it is answered, so it shows what the alert offered, not what
    // the script typed.
    void present(SetupDialogRequest request, std::function<void(const SetupDialogAnswer&)> answered) override {
        shown.push_back(request);
        if (steps.empty()) return;  // left open: nothing happens
        // Taken off the queue before answering: the answer may present the next alert within this
        // call, and that one must find its own step in front.
        auto step = std::move(steps.front());
        steps.pop_front();
        // The step returns a finished answer before the callback starts, so a nested alert that
        // makes the vector reallocate leaves no reference dangling.
        answered(step(shown.back()));
    }
};

// Empty text keeps what the field offered and -2 keeps the offered pop-up row, so answer(1000) to
// Save As accepts "Setup 14:05". A blank entry therefore has to be scripted as spaces, since an
// empty string would mean the default.
ScriptedPresenter::Step answer(int button, std::string text = {}, int popUp = -2) {
    return [=](const SetupDialogRequest& request) {
        return SetupDialogAnswer{button, text.empty() && request.textField ? *request.textField : text,
                                 popUp == -2 ? request.popUpSelection : popUp};
    };
}

class UserSetupDialogsTest : public ::testing::Test, public testing::EngineRig {
protected:
    void SetUp() override {
        start();
        // A fixed time in place of the clock makes the default name predictable.
        dialogs = std::make_unique<UserSetupDialogs>(*engine, presenter, [] { return UserSetupDialogs::defaultUserSetupName("14:05"); });
    }
    void TearDown() override { dialogs.reset(); }
    // The result is dereferenced unchecked, so pass only names the engine will save.
    TorvaneSetup save(const std::string& name) { return *engine->saveUserSetupPresetAs(name); }
    void clearPresets() {
        // Iterates over a copy, because each deletion changes the engine's own list.
        for (const auto& setup : std::vector<TorvaneSetup>(*engine->userMonitorSetups)) engine->deleteUserSetupPreset(setup.id);
    }
    // Sorted on a copy, so expectations do not depend on the order in which the engine keeps its
    // presets.
    std::vector<std::string> names() const {
        auto setups = *engine->userMonitorSetups;
        TorvaneSetup::sortedByName(setups);
        std::vector<std::string> result;
        for (const auto& setup : setups) result.push_back(setup.name);
        return result;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& request : presenter.shown) result.push_back(request.message);
        return result;
    }

    // Declared before the dialogs that are given it, so it is destroyed after them.
    ScriptedPresenter presenter;
    std::unique_ptr<UserSetupDialogs> dialogs;
};

TEST_F(UserSetupDialogsTest, SaveAsFlows) {
    // Longer than the 48 characters a name keeps. The 61 typed in the last case and these 60 both
    // cut to the same 48, hence the clash.
    const std::string sixty(60, 'n');
    const struct Case {
        const char* what;
        std::vector<std::string> existing;
        std::vector<ScriptedPresenter::Step> steps;
        std::vector<std::string> messages;
        std::vector<std::string> names;
        bool sameID = false;
    } cases[] = {
        {"new, with the default name", {}, {answer(1000)}, {"Save As"}, {"Setup 14:05"}},
        {"cancelled", {}, {answer(1001, "Live")}, {"Save As"}, {}},
        {"a clash replaced keeps the id and takes the trimmed name",
         {"Live Set"},
         {answer(1000, "  live set  "), answer(1001)},
         {"Save As", "Replace existing setup \"Live Set\"?"},
         {"live set"},
         true},
        {"a clash cancelled", {"Live Set"}, {answer(1000, "LIVE SET"), answer(1000)}, {"Save As", "Replace existing setup \"Live Set\"?"}, {"Live Set"}},
        {"blank saves nothing and says nothing", {}, {answer(1000, "   ")}, {"Save As"}, {}},
        {"a long name clashing once cut to 48 asks to replace",
         {sixty},
         {answer(1000, sixty + "x"), answer(1000)},
         {"Save As", "Replace existing setup \"" + std::string(48, 'n') + "\"?"},
         {std::string(48, 'n')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPresets();
        presenter.shown.clear();
        for (const auto& name : c.existing) save(name);
        // Taken before the dialog runs, to tell a preset replaced in place from one deleted and
        // made anew under another id.
        const auto before = *engine->userMonitorSetups;
        presenter.steps.assign(c.steps.begin(), c.steps.end());
        dialogs->presentSaveAs();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(names(), c.names);
        if (c.sameID) {
            EXPECT_EQ(engine->userMonitorSetups->front().id, before.front().id);
        }
    }
    // The alert as asked: the default name in the field, Return saves, Escape cancels.
    const auto& request = presenter.shown.front();
    EXPECT_EQ(request.informativeText, "Name this user setup preset.");
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"Save", "Cancel"}));
    EXPECT_EQ(*request.textField, "Setup 14:05");
    EXPECT_EQ(request.returnAnswer, 1000);
    EXPECT_EQ(request.escapeAnswer, 1001);
}

TEST_F(UserSetupDialogsTest, RenameFlows) {
    const auto alpha = save("Alpha");
    const auto beta = save("Beta");
    save("Gamma");
    // Makes Beta active, so an answer that names no pop-up row renames Beta.
    engine->loadUserSetupPreset(beta);
    struct Case {
        const char* what;
        std::vector<ScriptedPresenter::Step> steps;
        std::vector<std::string> messages;
        std::vector<std::string> names;
    };
    const std::string renameTitle = "Rename User Setup";
    // The cases build on one another, so their order matters. Row 0 is Alpha until it becomes
    // Omega; the list then sorts as Delta, Gamma, Omega and row 0 means Delta. Here 1000 is Cancel
    // and 1001 Rename, the reverse of Save As.
    const Case cases[] = {
        {"cancelled", {answer(1000, "Zeta")}, {renameTitle}, {"Alpha", "Beta", "Gamma"}},
        {"the active preset renamed", {answer(1001, " Delta ")}, {renameTitle}, {"Alpha", "Delta", "Gamma"}},
        {"another preset picked", {answer(1001, "Omega", 0)}, {renameTitle}, {"Delta", "Gamma", "Omega"}},
        {"empty", {answer(1001, "  ", 0), answer(1000)}, {renameTitle, "Name Required"}, {"Delta", "Gamma", "Omega"}},
        {"taken", {answer(1001, " gamma ", 0), answer(1000)}, {renameTitle, "Name Already Exists"}, {"Delta", "Gamma", "Omega"}},
        {"own name in other case", {answer(1001, "DELTA", 0)}, {renameTitle}, {"DELTA", "Gamma", "Omega"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.shown.clear();
        presenter.steps.assign(c.steps.begin(), c.steps.end());
        dialogs->presentRename();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(names(), c.names);
    }
    EXPECT_EQ(presenter.shown.back().message, renameTitle);
    // Looked up by the id from before the renames: a rename keeps the preset's identity.
    EXPECT_EQ(engine->userSetupPreset(alpha.id)->name, "Omega");

    // The alert: the pop-up over the field, Cancel first yet Return renames; the active preset chosen.
    presenter.shown.clear();
    dialogs->presentRename();  // left open
    auto request = presenter.shown.back();
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"Cancel", "Rename"}));
    EXPECT_EQ(request.returnAnswer, 1001);
    EXPECT_EQ(request.escapeAnswer, 1000);
    EXPECT_TRUE(request.showsPopUp);
    EXPECT_EQ(request.accessoryHeight, 60.0f);
    EXPECT_EQ(request.popUp, (std::vector<std::string>{"DELTA", "Gamma", "Omega"}));
    EXPECT_EQ(request.popUpSelection, 0);  // the active preset (renamed Beta)
    // Picking another preset replaces what was typed; a position out of range changes nothing.
    std::string field = "typed";
    // Stands in for the alert's text field. With three presets, row 2 is the last and 3 is one
    // past it.
    request.selection->textField = [&field](const std::string& text) { field = text; };
    request.selection->selectionDidChange(2);
    EXPECT_EQ(field, "Omega");
    request.selection->selectionDidChange(3);
    EXPECT_EQ(field, "Omega");

    // The taken notice quotes the name as typed, trimmed.
    presenter.shown.clear();
    // Row 1 is Gamma, so "omega" belongs to another preset. On row 2 it would only change the case
    // of Omega's own name, which is allowed.
    presenter.steps = {answer(1001, " omega ", 1), answer(1000)};
    dialogs->presentRename();
    EXPECT_EQ(presenter.shown.back().informativeText, "A user setup preset named \"omega\" already exists.");

    // With one preset the field stands alone.
    for (const auto& setup : std::vector<TorvaneSetup>(*engine->userMonitorSetups)) {
        if (setup.name != "Omega") engine->deleteUserSetupPreset(setup.id);
    }
    presenter.shown.clear();
    dialogs->presentRename();
    EXPECT_FALSE(presenter.shown.back().showsPopUp);
    EXPECT_EQ(presenter.shown.back().accessoryHeight, 24.0f);
    EXPECT_EQ(presenter.shown.back().selection, nullptr);
}

TEST_F(UserSetupDialogsTest, DeleteAsksTwice) {
    const struct Case {
        const char* what;
        std::vector<ScriptedPresenter::Step> steps;
        std::vector<std::string> messages;
        std::vector<std::string> names;
    } cases[] = {
        {"cancelled first", {answer(1001)}, {"Delete User Setup"}, {"A", "B"}},
        {"cancelled at the confirmation", {answer(1000, {}, 1), answer(1001)}, {"Delete User Setup", "Delete \"B\"?"}, {"A", "B"}},
        {"confirmed", {answer(1000, {}, 1), answer(1000)}, {"Delete User Setup", "Delete \"B\"?"}, {"A"}},
        {"a position out of range", {answer(1000, {}, 5)}, {"Delete User Setup"}, {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearPresets();
        // Saved in reverse order, so row 1 being B shows that the pop-up is sorted by name.
        save("B");
        save("A");
        presenter.shown.clear();
        presenter.steps.assign(c.steps.begin(), c.steps.end());
        dialogs->presentDelete();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(names(), c.names);
    }
    // The last case deleted nothing, so A and B are both there and row 0 is A.
    presenter.steps = {answer(1000, {}, 0)};  // the confirmation left open
    dialogs->presentDelete();
    EXPECT_EQ(presenter.shown.back().message, "Delete \"A\"?");
    EXPECT_EQ(presenter.shown.back().informativeText, "This cannot be undone.");
    EXPECT_EQ(presenter.shown.back().buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    // With no presets neither dialog opens.
    clearPresets();
    presenter.shown.clear();
    dialogs->presentDelete();
    dialogs->presentRename();
    EXPECT_TRUE(presenter.shown.empty());
}

} // namespace
} // namespace torvane

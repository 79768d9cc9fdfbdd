/*
 * Drives the editing state of a channel label through its whole cycle: inputs arrive, editing
 * begins, the focus follows a turn later, and the draft is committed or dropped. The fixture
 * records what the commit callback receives, and a manual scheduler lets each test decide when the
 * deferred focus request runs. A commit must go out once per edit, whichever of Return or the loss
 * of focus comes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/channels/EditableChannelLabelState.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

struct EditableLabelTest : ::testing::Test {
    // Declared ahead of the label, which is constructed with it; members are destroyed in reverse
    // order, so the scheduler also outlives the label.
    ManualScheduler scheduler;
    EditableChannelLabelState label{scheduler};
    std::vector<std::string> committed;

    void show(const std::string& text, bool editable = true) {
        label.setInputs(text, "Ch 3", editable, [this](const std::string& name) { committed.push_back(name); });
    }
};

TEST_F(EditableLabelTest, ShowsThePlaceholderForAnEmptyNameOnly) {
    show("");
    EXPECT_EQ(label.displayText(), "Ch 3");
    show("  ");
    EXPECT_EQ(label.displayText(), "  ");
    show("Bass");
    EXPECT_EQ(label.displayText(), "Bass");
    EXPECT_EQ(label.draft(), "Bass");
}

TEST_F(EditableLabelTest, ReturnCommitsOnceAndTheFocusArrivesOneTurnLater) {
    show("Bass");
    int focusRequests = 0;
    label.onFocusRequested = [&] { ++focusRequests; };
    label.beginEditing();
    EXPECT_TRUE(label.isEditing());
    // Beginning to edit merely queues the focus request; until the scheduler runs, the label is
    // editing without being focused.
    EXPECT_FALSE(label.isFocused());
    scheduler.runUntilIdle();
    EXPECT_TRUE(label.isFocused());
    EXPECT_EQ(focusRequests, 1);

    label.setDraft(" Sub Bass ");
    label.commit();              // Return
    // The commit has already ended the edit, so this call finds nothing to commit. Otherwise the
    // name would be recorded twice.
    label.focusChanged(false);  // the focus leaving the field afterwards
    EXPECT_EQ(committed, (std::vector<std::string>{" Sub Bass "}));  // as typed, untrimmed
    EXPECT_FALSE(label.isEditing());
}

TEST_F(EditableLabelTest, LosingTheFocusCommitsEscapeDiscards) {
    show("Bass");
    label.beginEditing();
    scheduler.runUntilIdle();
    label.setDraft("Keys");
    label.focusChanged(false);  // a click elsewhere
    EXPECT_EQ(committed, (std::vector<std::string>{"Keys"}));

    label.beginEditing();
    scheduler.runUntilIdle();
    label.setDraft("Pads");
    label.cancelEditing();  // Escape
    EXPECT_EQ(committed.size(), 1u);
    // Cancelling puts the draft back to the last text from setInputs, which is still Bass: the
    // commit of Keys was not echoed back as a new input.
    EXPECT_EQ(label.draft(), "Bass");
    EXPECT_FALSE(label.isEditing());

    show("");
    label.beginEditing();
    label.setDraft("");
    label.commit();
    EXPECT_EQ(committed.back(), "");  // an empty draft goes out as it is
}

TEST_F(EditableLabelTest, NotEditableIgnoresEverything) {
    show("Guitar", false);
    EXPECT_FALSE(label.hasRenameMenuItem());
    label.beginEditing();
    scheduler.runUntilIdle();
    EXPECT_FALSE(label.isEditing());
    EXPECT_FALSE(label.isFocused());
    // A commit with no edit under way must not reach the callback either.
    label.commit();
    EXPECT_TRUE(committed.empty());
}

TEST_F(EditableLabelTest, ARenameWhileTypingKeepsTheDraft) {
    show("Bass");
    label.beginEditing();
    label.setDraft("Sub");
    show("Bass 2");  // the engine renames the channel meanwhile
    EXPECT_EQ(label.draft(), "Sub");
    label.commit();
    EXPECT_EQ(committed.back(), "Sub");
    // The first call echoes the committed name; the second is a rename from elsewhere.
    show("Sub");
    show("Lead");
    EXPECT_EQ(label.draft(), "Lead");  // after the edit, text changes reach the draft again
}

TEST_F(EditableLabelTest, TheFocusRequestOfAGoneLabelDoesNothing) {
    auto gone = std::make_unique<EditableChannelLabelState>(scheduler);
    gone->setInputs("Bass", "Ch 1", true, {});
    gone->beginEditing();
    // The queued request is still in the scheduler when its label is destroyed, so running it must
    // not touch the label.
    gone.reset();
    EXPECT_NO_FATAL_FAILURE(scheduler.runUntilIdle());
}

} // namespace
} // namespace torvane

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>

#include "app/log/GlobalLogActions.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

// What another X client gets when it pastes: xclip reads the clipboard while this process serves
// the selection on its message thread.
std::string pasteFromAnotherClient() {
    // Asking for the owner is a round trip, so the ownership JUCE requested has reached the server
    // before the other client asks (JUCE leaves that request in Xlib's buffer until its next flush).
    juce::SystemClipboard::getTextFromClipboard();
    auto pasted = std::async(std::launch::async, [] {
        std::string text;
        if (FILE* pipe = ::popen("timeout 5 xclip -o -selection clipboard 2>&1", "r")) {
            char buffer[65536];
            std::size_t read = 0;
            while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
            ::pclose(pipe);
        }
        return text;
    });
    while (pasted.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) testing::runMessageLoop(10);
    return pasted.get();
}

using ClipboardLimitTest = testing::JuceGuiTest;

// Pins the limit the copy action guards: JUCE's X11 clipboard serves text below 1,000,000 bytes
// and nothing from there on (it has no incremental transfer).
TEST_F(ClipboardLimitTest, JucesX11ClipboardServesTextBelowTheLimitOnly) {
    const std::string below(GlobalLogActions::clipboardLimit - 1, 'x');
    juce::SystemClipboard::copyTextToClipboard(below);
    EXPECT_EQ(pasteFromAnotherClient().size(), below.size());
    const std::string at(GlobalLogActions::clipboardLimit, 'x');
    juce::SystemClipboard::copyTextToClipboard(at);
    EXPECT_NE(pasteFromAnotherClient().size(), at.size());
}

} // namespace
} // namespace torvane

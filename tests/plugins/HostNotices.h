#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace torvane::testing {

// A host's side of a plugin: counts the non-parameter state changes it is told of, which the
// wrappers turn into the VST3 dirty flag and LV2's state:StateChanged (and JUCE's hosting back into
// such a change), and how many of them came off the message thread.
class HostNotices final : public juce::AudioProcessorListener {
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override {
        if (!details.nonParameterStateChanged) return;
        ++stateChanges;
        if (!juce::MessageManager::existsAndIsCurrentThread()) {
            ++offMessageThread;
        } else if (describe) {
            described.push_back(describe());
        }
    }

    std::atomic<int> stateChanges{0};
    std::atomic<int> offMessageThread{0};
    // If set, what the state is as each notice comes on the message thread, in `described`: which
    // of a test's steps each notice is for, however late it comes.
    std::function<std::string()> describe;
    std::vector<std::string> described;
};

} // namespace torvane::testing

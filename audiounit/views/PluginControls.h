#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audiounit/views/layout/StatusPillModel.h"
#include "audiounit/views/layout/ToolbarArrangement.h"
#include "ui/WindowPut.h"

namespace torvane {

// A plain button's colour set: its foreground, faint fill, stronger outline and optional glow.
struct PluginButtonColours {
    juce::Colour foreground;
    juce::Colour fill;
    juce::Colour outline;
    juce::Colour glow;  // transparent: none

    // The resting look of the text and selector buttons: white on a faint card.
    static PluginButtonColours quiet();
    // A chosen channel or mode: black on green.
    static PluginButtonColours chosen();

    friend bool operator==(const PluginButtonColours&, const PluginButtonColours&) = default;
};

// The editor's buttons never take the keyboard focus, so keys reach the host. A toggleable one is a
// toggle to assistive technology, its value "On" or "Off".
class PluginButton : public juce::Button {
public:
    explicit PluginButton(const juce::String& name);
    // Changes what the button shows; repaints only when something changed.
    void setLook(PluginButtonColours colours, const juce::String& accessibilityLabel);
    const PluginButtonColours& colours() const { return colours_; }
    // Grows with each change of what the button shows besides its state, toggle and enablement (its
    // look, symbol, text or face): a picture of the button is still right while this stays.
    std::uint64_t lookVersion() const { return lookVersion_; }

protected:
    void paintCard(juce::Graphics& g, float cornerRadius) const;
    // What the button shows changed: repaints it.
    void lookChanged();
    PluginButtonColours colours_;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The card's outline as the renderer strokes it, kept for the card's size and scale: stroking is
    // most of a card's paint, and the breathing pill repaints the edge of the card beside it.
    struct Outline {
        juce::Rectangle<float> card;
        float cornerRadius = 0.0f;
        float scale = 0.0f;
        juce::Path stroke;
    };
    mutable std::optional<Outline> outline_;
    std::uint64_t lookVersion_ = 0;
};

// Pause, clear, panic and settings: a symbol on a rounded card, with its glow.
class PluginIconButton final : public PluginButton {
public:
    PluginIconButton(const juce::String& name, std::string symbol);
    void setSymbol(std::string symbol);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::string symbol_;
};

// Layout and channel order: a symbol and a word.
class PluginTextControl final : public PluginButton {
public:
    explicit PluginTextControl(const juce::String& name);
    void setContent(std::string symbol, const juce::String& text);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::string symbol_;
    juce::String text_;
};

// The channel selector's face: the 4 × 4 grid of channels, the title and the chevron.
class ChannelSelectorButton final : public PluginButton {
public:
    ChannelSelectorButton();
    void setFace(ChannelSelectorFace face, bool expanded);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    ChannelSelectorFace face_;
    bool expanded_ = false;
};

// A word on a card: "All" and the channel numbers of the expanded selector.
class PluginWordButton final : public PluginButton {
public:
    PluginWordButton(const juce::String& word, float fontSize, float cornerRadius);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    float fontSize_;
    float cornerRadius_;
};

// The status pill: dot and text in a capsule, with its glow drawn as fading rings.
//
// Given what stands behind it, the pill is opaque and keeps each look it painted, backdrop and all,
// as an image: its breathing then copies one of a few dozen pictures instead of stroking a dozen
// translucent shapes, and nothing behind it repaints. Standing in front of the buttons its glow
// reaches (siblings before it), it keeps their pixels in its pictures too: they paint only when they
// change, not with each breath. Such a sibling is a PluginButton, or one whose look never changes.
// A breath whose opaque picture is kept, drawn for where the pill and those siblings stand now, goes
// straight onto the window where the window shows the pill as it is (ui/WindowPut), without a repaint:
// the picture with what its parent paints over its children (a card's outline), as a repaint shows it.
class StatusPillView final : public juce::Component {
public:
    StatusPillView();
    void setModel(const StatusPillModel& model);
    const StatusPillModel& model() const { return model_; }
    // Paints, in the pill's coordinates, what the pill stands on; it must not depend on the pill.
    void setBackdrop(std::function<void(juce::Graphics&)> paintBackdrop);
    // What stands behind the pill changed: the kept pictures are drawn again.
    void backdropChanged() { pictures_.clear(); }
    // How many looks were drawn as pictures (tests check that breathing reuses them).
    int picturesDrawn() const { return picturesDrawn_; }
    // How many looks went straight onto the window.
    std::uint64_t picturesPut() const { return put_.puts(); }
    void paint(juce::Graphics& g) override;
    void moved() override { backdropChanged(); }
    void resized() override { backdropChanged(); }
    static constexpr int glowMargin = 12;

private:
    void paintLook(juce::Graphics& g) const;
    void paintBackdrop(juce::Graphics& g) const;
    // Paints, over the pill, the siblings behind it that its bounds reach.
    void paintNeighbours(juce::Graphics& g) const;

    // What a sibling behind the pill shows, as far as its pixels in the pictures depend on it.
    struct NeighbourLook {
        const juce::Component* component = nullptr;
        juce::Rectangle<int> bounds;
        std::uint64_t version = 0;
        int state = 0;
        bool toggled = false;
        bool enabled = false;
        friend bool operator==(const NeighbourLook&, const NeighbourLook&) = default;
    };
    std::vector<juce::Component*> neighbours() const;
    std::vector<NeighbourLook> neighbourLooks() const;
    static NeighbourLook lookOf(const juce::Component& sibling);
    // The siblings behind the pill show what they showed when its pictures were drawn.
    bool neighboursAsInPictures() const;
    // Puts the kept picture of the current look onto the window, where that shows it as a paint would.
    bool putKeptPicture();

    StatusPillModel model_;
    bool hasModel_ = false;
    std::function<void(juce::Graphics&)> paintBackdrop_;
    struct Picture {
        StatusPillModel model;
        float scale;
        juce::Image image;
        bool opaque;  // every pixel: copied straight into the window's
        // What the window shows after a repaint of the pill: the picture with what the parent then
        // paints over its children, for a parent of these bounds. Made at the first put.
        juce::Image shown{};
        juce::Rectangle<int> shownParentBounds{};
    };
    const Picture& picture(float scale);
    std::vector<Picture> pictures_;
    juce::Point<int> picturesOffset_;  // where the pictures' pill stood in its window
    std::vector<NeighbourLook> picturesNeighbours_;  // what the siblings in the pictures showed
    int picturesDrawn_ = 0;
    WindowPut put_;
};

juce::Colour statusHueColour(const StatusPillModel& model);

} // namespace torvane

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "audiounit/panels/MultiChannelMonitorModel.h"

namespace torvane {

class CardFrameImages;
class ShapePictures;

// The matrix builds' panel: a card per channel, as columns under a label rail or as rows. Each card
// is a component that repaints alone when its channel changed; their content is painted. The
// columns of the fixed-rail form come to rest on a column boundary when a scroll gesture ends.
class MultiChannelMonitorView final : public juce::Component {
public:
    MultiChannelMonitorView();
    ~MultiChannelMonitorView() override;

    // Rebuilds the model for the current width and updates what changed. With `cardUnchanged`, the
    // inputs differ from the last ones in channels' states and looks only, and the channels it
    // names read as before: their cards are not made again.
    void setInputs(MultiChannelMonitorInputs inputs, std::function<bool(std::int64_t)> cardUnchanged = {});
    const MultiChannelMonitorModel& model() const { return model_; }
    juce::Viewport& viewport();
    // The card component of a channel, if shown.
    juce::Component* card(std::int64_t channel) const;
    // The colour the panel stands on: with one, the panel paints it around its rounded outline and is
    // opaque, so a card's repaint starts at the panel.
    void setSurroundingColour(juce::Colour colour);
    // How many times cards were painted (tests count repaints).
    int cardPaintCount() const { return cardPaints_; }
    // How many pictures of cards' frame areas were composed (tests check that they are used).
    int framePicturesComposed() const { return framePicturesComposed_; }
    // How many times a card's frame area was painted layer by layer, its look not kept.
    int frameAreasPaintedInLayers() const { return frameAreasLayered_; }
    // How many times a strip a card shares with its left neighbour was copied from a kept picture.
    int sharedStripsCopied() const { return stripsCopied_; }
    // The pictures of the cards' dots and event marks (tests check that they are used).
    const ShapePictures& shapePictures() const { return *shapes_; }

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    static constexpr int glowMargin = 10;

private:
    class BodyCache;
    class Card;
    class Rail;
    class SnappingViewport;

    void rebuild(const std::function<bool(std::int64_t)>& cardUnchanged = {});
    void layOutChildren();
    // The panel's fill within its rounded outline, drawn once per size and scale.
    const juce::Image& backgroundAt(float scale);
    // The same, in the form copyOpaqueImageWithinClip copies fastest where it is opaque (with a
    // surrounding colour).
    const juce::Image& backgroundForCopying(float scale);

    MultiChannelMonitorInputs inputs_;
    MultiChannelMonitorModel model_;
    std::unique_ptr<BodyCache> bodies_;
    std::unique_ptr<CardFrameImages> frames_;
    std::unique_ptr<ShapePictures> shapes_;
    std::unique_ptr<SnappingViewport> viewport_;
    juce::Component content_;
    std::unique_ptr<Rail> rail_;
    std::vector<std::unique_ptr<Card>> cards_;
    int cardPaints_ = 0;
    int framePicturesComposed_ = 0;
    int frameAreasLayered_ = 0;
    int stripsCopied_ = 0;
    juce::Image background_;
    juce::Image backgroundCopy_;
    float backgroundScale_ = 0.0f;
    int backgroundGeneration_ = 0;
    std::uint64_t pictureSerials_ = 0;  // the cards' frame pictures made so far
    std::optional<juce::Colour> surrounding_;
    struct OutlinePiece {
        juce::Image image;
        juce::Point<int> at;
    };
    std::vector<OutlinePiece> outline_;  // the outline's pieces, at scale one, for outlineSize_
    juce::Point<int> outlineSize_;
    double outlineCorner_ = 0.0;
    bool hasInputs_ = false;
};

} // namespace torvane

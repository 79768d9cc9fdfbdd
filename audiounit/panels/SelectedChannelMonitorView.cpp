/*
 * Shows one channel's panel as a cached backdrop picture with the content painted over it. A new
 * snapshot or size goes through rebuild(), which makes the model and places the two accessible
 * children from it. After a new snapshot the old and new models are compared to choose what to
 * repaint. Backdrop pictures are kept between paints and found again by look, scale and, at scale
 * one, the panel's place in its window.
 */
#include "audiounit/panels/SelectedChannelMonitorView.h"

#include <algorithm>

#include "audiounit/panels/BandedImage.h"
#include "audiounit/panels/PanelChanges.h"
#include "ui/JuceText.h"

namespace torvane {

SelectedChannelMonitorView::SelectedChannelMonitorView() {
    setOpaque(false);
    addChildComponent(identity_);
    addChildComponent(dot_);
}

void SelectedChannelMonitorView::setSnapshot(SelectedChannelMonitorSnapshot snapshot, float cornerRadius,
                                             std::optional<MonitorRollingEventLayout> rollingEventLayout, bool fillsAvailableHeight) {
    // Compared before the members are overwritten and `snapshot` is moved from.
    const bool same = snapshot == snapshot_ && cornerRadius == cornerRadius_ && rollingEventLayout == layout_ && fillsAvailableHeight == fills_;
    snapshot_ = std::move(snapshot);
    cornerRadius_ = cornerRadius;
    layout_ = rollingEventLayout;
    fills_ = fillsAvailableHeight;
    if (same) return;
    const auto before = model_;
    rebuild();
    // Only the parts whose pixels changed.
    const auto changes = PanelChanges::between(before, model_);
    if (changes.whole) {
        repaint();
        return;
    }
    // Rounded outwards, so that partly covered pixels are repainted too: an area from 10.4 to 20.2
    // repaints from 10 to 21.
    for (const auto& area : changes.areas) repaint(area.getSmallestIntegerContainer());
}

// The model holds finished positions, so a new size needs a new model. JUCE itself repaints a
// component whose size changes.
void SelectedChannelMonitorView::resized() { rebuild(); }

void SelectedChannelMonitorView::rebuild() {
    // The margin comes off each side: a component of 320 by 500 leaves the model 304 by 484.
    model_ = SelectedChannelMonitorModel::make(snapshot_, cornerRadius_, layout_, fills_, getLocalBounds().reduced(glowMargin).toFloat());
    const bool identity = !model_.identityAccessibilityText.empty();
    if (identity) {
        identity_.describe(toJuce(model_.identityAccessibilityText));
        identity_.setHelpText(model_.nameTooltip.value_or(juce::String()));  // the full name, as its tooltip
        identity_.setBounds(model_.identityArea.getSmallestIntegerContainer());
    }
    identity_.setVisible(identity);
    const bool dot = model_.showsPersistentChannelState;
    if (dot) {
        dot_.describe(toJuce(model_.dotAccessibilityText));
        const auto side = model_.dot.diameter;
        dot_.setBounds(juce::Rectangle<float>(side, side).withCentre(model_.dot.centre).getSmallestIntegerContainer());
    }
    dot_.setVisible(dot);
}

void SelectedChannelMonitorView::paint(juce::Graphics& g) {
    const bool stillPainted = paintBackdrop(g);
    model_.paintContent(g, SelectedChannelMonitorModel::ContentClip::fastest, stillPainted);
}

bool SelectedChannelMonitorView::paintBackdrop(juce::Graphics& g) {
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    BackdropKey key{model_.panel, model_.cornerRadius, model_.glowRadius, scale, model_.glow, model_.tint, std::nullopt};
    // The backdrop is opaque within the outline, where the still parts lie: over it they come out
    // as over what the backdrop leaves in the window. They are drawn where the panel stands in its
    // window, as a paint of the whole window draws them.
    if (scale == 1.0f) {
        const auto* window = getTopLevelComponent();
        // With the position in the key, a panel that moves within its window gets a new picture.
        key.still = StillParts{window->getLocalPoint(this, juce::Point<int>()), model_.showsPersistentChannelState, model_.programLine,
                               model_.statusBlock, model_.eventBox, model_.programBorder};
    }
    const auto known = std::find_if(backdrops_.begin(), backdrops_.end(), [&](const auto& entry) { return entry.first == key; });
    if (known == backdrops_.end()) {
        // Sized in physical pixels: 320 points at scale 1.5 make 480. The minimum of one keeps the
        // image valid for an empty component.
        const int width = std::max(1, juce::roundToInt(static_cast<float>(getWidth()) * scale));
        const int height = std::max(1, juce::roundToInt(static_cast<float>(getHeight()) * scale));
        juce::Image backdrop(juce::Image::ARGB, width, height, true);
        {
            juce::Graphics image(backdrop);
            image.addTransform(juce::AffineTransform::scale(scale));
            model_.paintBackdrop(image);
        }
        if (key.still) {
            const auto at = key.still->inWindow;
            // Reaches from the window's origin to the panel's far corner, so that the still parts
            // are drawn at their window coordinates: a panel of 320 by 500 at 400, 300 takes 720
            // by 800.
            juce::Image windowArea(juce::Image::ARGB, at.x + width, at.y + height, true);
            {
                juce::Graphics image(windowArea);
                image.reduceClipRegion({at.x, at.y, width, height});
                image.drawImageAt(backdrop, at.x, at.y);
                image.addTransform(juce::AffineTransform::translation(static_cast<float>(at.x), static_cast<float>(at.y)));
                model_.paintStillContent(image);
            }
            // A clipped image still refers to the large picture's pixels; the copy keeps the
            // panel's part alone.
            backdrop = windowArea.getClippedImage({at.x, at.y, width, height}).createCopy();
        }
        // Each paint leaves the picture it used at the back, so the front one was used longest
        // ago.
        if (backdrops_.size() >= 2) backdrops_.erase(backdrops_.begin());
        backdrops_.emplace_back(key, std::move(backdrop));
    } else if (known + 1 != backdrops_.end()) {
        std::rotate(known, known + 1, backdrops_.end());
    }
    drawImageWithinClip(g, backdrops_.back().second, scale);
    return key.still.has_value();
}

juce::String SelectedChannelMonitorView::getTooltip() {
    if (!model_.nameTooltip) return {};
    return model_.programLine.contains(getMouseXYRelative().toFloat()) ? *model_.nameTooltip : juce::String();
}

} // namespace torvane

/*
 * Looks inside a graphics context for the picture, offset, clip and fill that JUCE's software
 * renderer is using, and gives nothing for another renderer, transform or kind of clip. The clip
 * and fill point into the renderer's current state, so use them before that state is changed or
 * restored.
 */
#include "ui/SoftwareTarget.h"

namespace torvane {

namespace {

// The software renderer's current state (its target, offset and clip), which JUCE keeps protected.
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer {
    static juce::RenderingHelpers::SoftwareRendererSavedState& of(juce::LowLevelGraphicsSoftwareRenderer& renderer) {
        // Naming the protected member through the derived struct yields a pointer to member that
        // works on the plain renderer.
        return *(renderer.*&SoftwareRendererState::stack);
    }
};

using RectangleListClip = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>::RectangleListRegion;

} // namespace

std::optional<SoftwareTarget> SoftwareTarget::of(juce::Graphics& g) {
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr) return std::nullopt;
    auto& state = SoftwareRendererState::of(*renderer);
    if (!state.transform.isOnlyTranslated) return std::nullopt;
    const juce::RectangleList<int>* clip = nullptr;
    if (state.clip != nullptr) {
        const auto* rectangles = dynamic_cast<const RectangleListClip*>(state.clip.get());
        if (rectangles == nullptr) return std::nullopt;
        clip = &rectangles->clip;
    }
    return SoftwareTarget{state.image, state.transform.offset, clip, &state.fillType};
}

} // namespace torvane

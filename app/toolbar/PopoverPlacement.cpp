#include "app/toolbar/PopoverPlacement.h"

#include <algorithm>
#include <array>

namespace torvane {

PopoverSide popoverSide(juce::Rectangle<int> anchor, juce::Rectangle<int> screen, juce::Point<int> size, int arrowOverlap) {
    const auto roomOn = [&](PopoverSide side) {
        const auto area = popoverArea(side, anchor, screen, arrowOverlap);
        const bool vertical = side == PopoverSide::below || side == PopoverSide::above;
        return vertical ? area.getHeight() - size.y : area.getWidth() - size.x;
    };
    if (roomOn(PopoverSide::below) >= 0) return PopoverSide::below;
    PopoverSide best = PopoverSide::below;
    for (const auto side : std::array{PopoverSide::above, PopoverSide::right, PopoverSide::left}) {
        if (roomOn(side) > roomOn(best)) best = side;
    }
    return best;
}

juce::Rectangle<int> popoverArea(PopoverSide side, juce::Rectangle<int> anchor, juce::Rectangle<int> screen, int arrowOverlap) {
    // One point more than the overlap, so that the call-out's own edge lies inside the area.
    const int reach = arrowOverlap + 1;
    switch (side) {
    case PopoverSide::below: return screen.withTop(std::min(anchor.getBottom() - reach, screen.getBottom()));
    case PopoverSide::above: return screen.withBottom(std::max(anchor.getY() + reach, screen.getY()));
    case PopoverSide::right: return screen.withLeft(std::min(anchor.getRight() - reach, screen.getRight()));
    case PopoverSide::left: return screen.withRight(std::max(anchor.getX() + reach, screen.getX()));
    }
    return screen;
}

} // namespace torvane

#include "app/toolbar/PopoverPlacement.h"

#include <algorithm>
#include <array>

namespace torvane {

PopoverSide popoverSide(juce::Rectangle<int> anchor, juce::Rectangle<int> screen, juce::Point<int> size, int arrowOverlap) {
    // The room the call-out would have to spare on each side, from where its edge starts.
    const auto roomOn = [&](PopoverSide side) {
        switch (side) {
        case PopoverSide::below: return screen.getBottom() - (anchor.getBottom() - arrowOverlap) - size.y;
        case PopoverSide::above: return anchor.getY() + arrowOverlap - screen.getY() - size.y;
        case PopoverSide::right: return screen.getRight() - (anchor.getRight() - arrowOverlap) - size.x;
        case PopoverSide::left: return anchor.getX() + arrowOverlap - screen.getX() - size.x;
        }
        return 0;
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

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane {

// Where a popover opens beside its anchor: below it, its arrow on its top edge pointing up at the
// anchor, wherever the screen has room for it there; otherwise on the side with the most room to
// spare.
enum class PopoverSide { below, above, right, left };

// `size` is the whole call-out (content, border and arrow); the call-out overlaps its anchor by
// `arrowOverlap` on the side it opens from (the arrow's tip touches the anchor's edge).
PopoverSide popoverSide(juce::Rectangle<int> anchor, juce::Rectangle<int> screen, juce::Point<int> size, int arrowOverlap);

// The part of the screen on that side of the anchor, in which the call-out is placed.
juce::Rectangle<int> popoverArea(PopoverSide side, juce::Rectangle<int> anchor, juce::Rectangle<int> screen, int arrowOverlap);

} // namespace torvane

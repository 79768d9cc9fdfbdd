#include "ui/LevelMask.h"

namespace torvane {
namespace {

struct MaskRecorder {
    LevelMask& mask;
    std::vector<bool> handed = std::vector<bool>(mask.levels.size());
    int row = 0;

    void setEdgeTableYPos(int y) { row = (y - mask.bounds.getY()) * mask.bounds.getWidth(); }
    void put(int x, int level) {
        const int column = x - mask.bounds.getX();
        const auto at = static_cast<std::size_t>(row + column);
        if (column < 0 || column >= mask.bounds.getWidth() || handed[at]) {
            mask.exact = false;
            return;
        }
        handed[at] = true;
        mask.levels[at] = static_cast<std::uint8_t>(level);
    }
    void handleEdgeTablePixel(int x, int alpha) { put(x, alpha - 1); }
    void handleEdgeTablePixelFull(int x) { put(x, 255); }
    void handleEdgeTableLine(int x, int width, int level) {
        for (int i = 0; i < width; ++i) put(x + i, std::min(level, 255));
    }
    void handleEdgeTableLineFull(int x, int width) {
        for (int i = 0; i < width; ++i) put(x + i, 255);
    }
};

} // namespace

LevelMask LevelMask::of(const juce::EdgeTable& table) {
    LevelMask made{table.getMaximumBounds(), {}, {}};
    made.levels.assign(static_cast<std::size_t>(made.bounds.getWidth() * made.bounds.getHeight()), 0);
    made.exact = made.bounds.getWidth() <= 0xffff;
    MaskRecorder recorder{made};
    table.iterate(recorder);
    const int width = made.bounds.getWidth();
    for (int row = 0; row < made.bounds.getHeight(); ++row) {
        const auto* levels = made.levels.data() + row * width;
        int first = 0, end = width;
        while (first < end && levels[first] == 0) ++first;
        while (end > first && levels[end - 1] == 0) --end;
        made.spans.emplace_back(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(end));
    }
    return made;
}

bool clipHolds(const juce::RectangleList<int>& clip, juce::Rectangle<int> area) {
    for (const auto& rectangle : clip) {
        if (rectangle.contains(area)) return true;
    }
    return clip.getNumRectangles() > 1 && clip.containsRectangle(area);
}

std::optional<std::uint64_t> rowsCutAway(const juce::RectangleList<int>& clip, juce::Rectangle<int> placed) {
    if (placed.getHeight() > 64) return std::nullopt;
    juce::RectangleList<int> outside(placed);
    outside.subtract(clip);
    std::uint64_t rows = 0;
    for (const auto& rectangle : outside) {
        if (rectangle.getX() > placed.getX() || rectangle.getRight() < placed.getRight()) return std::nullopt;
        for (int y = rectangle.getY(); y < rectangle.getBottom(); ++y) rows |= std::uint64_t{1} << (y - placed.getY());
    }
    return rows;
}

} // namespace torvane

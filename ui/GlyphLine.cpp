#include "ui/GlyphLine.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

#include "ui/ClippedBlit.h"

namespace torvane {

namespace {

// A glyph's outline at one size, as JUCE's glyph cache makes its table: a font's typeface, height
// and horizontal scale are all its table depends on.
struct OutlineKey {
    const juce::Typeface* typeface = nullptr;
    float height = 0.0f;
    float horizontalScale = 1.0f;
    int glyph = 0;
    bool operator==(const OutlineKey&) const = default;
};

// The outline moved by a fraction of a pixel (in 1/256 px, JUCE's unit) and strengthened by a
// factor (in 1/256, as JUCE applies it; 256 and below leave it as it is).
struct MaskKey {
    OutlineKey outline;
    int subPixel = 0;
    int strength = 0;
    bool operator==(const MaskKey&) const = default;
};

std::size_t mixed(std::size_t seed, std::size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

struct OutlineKeyHash {
    std::size_t operator()(const OutlineKey& key) const {
        auto seed = std::hash<const void*>{}(key.typeface);
        seed = mixed(seed, std::bit_cast<std::uint32_t>(key.height));
        seed = mixed(seed, std::bit_cast<std::uint32_t>(key.horizontalScale));
        return mixed(seed, static_cast<std::size_t>(key.glyph));
    }
};

struct MaskKeyHash {
    std::size_t operator()(const MaskKey& key) const {
        return mixed(mixed(OutlineKeyHash{}(key.outline), static_cast<std::size_t>(key.subPixel)), static_cast<std::size_t>(key.strength));
    }
};

// A map that keeps at most `capacity` values, dropping the least recently used.
template <class Key, class Value, class Hash>
class RecentlyUsed {
public:
    explicit RecentlyUsed(std::size_t capacity) : capacity_(capacity) {}

    Value* find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, found->second);
        return &found->second->second;
    }

    Value& add(const Key& key, Value value) {
        if (items_.size() >= capacity_) {
            index_.erase(items_.back().first);
            items_.pop_back();
        }
        items_.emplace_front(key, std::move(value));
        index_.emplace(key, items_.begin());
        return items_.front().second;
    }

private:
    std::size_t capacity_;
    std::list<std::pair<Key, Value>> items_;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
};

struct Outline {
    juce::Typeface::Ptr typeface;  // kept alive: no other typeface takes its address in a key
    std::shared_ptr<const juce::EdgeTable> table;  // none for a glyph without an outline
};

// The levels JUCE's walk of a glyph's table hands its solid-colour filler, pixel by pixel: each as
// the multiplier JUCE's PixelARGB::multiplyAlpha takes, so that the colour blended there is the
// fill's colour multiplied by it (a pixel's level a blends the colour scaled by a / 256, a run's
// level l by (l + 1) / 256, a full pixel the colour itself). 0 leaves the pixel as it is.
struct Mask {
    juce::Typeface::Ptr typeface;
    juce::Rectangle<int> bounds;  // the table's bounds (moved by whole pixels where it is drawn)
    std::vector<std::uint8_t> levels;  // row by row
    std::vector<std::pair<std::uint16_t, std::uint16_t>> spans;  // each row's columns from its first level to past its last
    bool exact = true;  // false where the walk did not hand each pixel once, within the bounds
};

struct MaskRecorder {
    Mask& mask;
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

class GlyphStore : private juce::DeletedAtShutdown {
public:
    static GlyphStore& instance() {
        if (instance_ == nullptr) instance_ = new GlyphStore();
        return *instance_;
    }
    ~GlyphStore() override { instance_ = nullptr; }

    // The table JUCE's glyph cache makes for the glyph in the font.
    const Outline& outline(const OutlineKey& key, const juce::Font& font, const juce::Typeface::Ptr& typeface) {
        if (auto* found = outlines_.find(key)) return *found;
        const float height = font.getHeight();
        std::shared_ptr<const juce::EdgeTable> table(typeface->getEdgeTableForGlyph(
            key.glyph, juce::AffineTransform::scale(height * font.getHorizontalScale(), height), height));
        return outlines_.add(key, Outline{typeface, std::move(table)});
    }

    const Mask& mask(const MaskKey& key, const Outline& outline, float strengthening) {
        if (auto* found = masks_.find(key)) return *found;
        juce::EdgeTable table(*outline.table);
        table.translate(static_cast<float>(key.subPixel) / 256.0f, 0);
        if (key.strength > 0) table.multiplyLevels(strengthening);
        Mask made{outline.typeface, table.getMaximumBounds(), {}};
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
        return masks_.add(key, std::move(made));
    }

private:
    GlyphStore() = default;

    static inline GlyphStore* instance_ = nullptr;
    // A few fonts' worth of glyphs in use at a time; a mask per sub-pixel position met.
    RecentlyUsed<OutlineKey, Outline, OutlineKeyHash> outlines_{1024};
    RecentlyUsed<MaskKey, Mask, MaskKeyHash> masks_{8192};
};

// Whether the clip holds the area whole: then JUCE's cut of a table with these bounds changes nothing.
bool holds(const juce::RectangleList<int>& clip, juce::Rectangle<int> area) {
    for (const auto& rectangle : clip) {
        if (rectangle.contains(area)) return true;
    }
    return clip.getNumRectangles() > 1 && clip.containsRectangle(area);
}

// Blends the mask's rows at `at`, but for the rows in `skipped` (a bit for each row from the top).
template <class Pixel>
void blendMask(const juce::Image::BitmapData& pixels, const Mask& mask, juce::Point<int> at, juce::PixelARGB colour,
               std::uint64_t skipped = 0) {
    const int width = mask.bounds.getWidth();
    const auto* levels = mask.levels.data();
    for (int row = 0; row < mask.bounds.getHeight(); ++row, levels += width) {
        const auto [first, end] = mask.spans[static_cast<std::size_t>(row)];
        if (((skipped >> row) & 1u) != 0 || first == end) continue;
        auto* line = pixels.getPixelPointer(at.x + first, at.y + row);
        for (int i = first; i < end; ++i, line += pixels.pixelStride) {
            if (levels[i] == 0) continue;
            auto source = colour;
            source.multiplyAlpha(static_cast<int>(levels[i]));
            reinterpret_cast<Pixel*>(line)->blend(source);
        }
    }
}

// The rows of `placed` (a bit for each from the top) JUCE's cut to the clip empties whole: those
// a rectangle of the area outside the clip crosses from side to side. Nothing where such a
// rectangle crosses some row only in part: JUCE's cut changes the levels next to it.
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

template <class Pixel>
void drawInto(SoftwareTarget& target, const GlyphLine& line) {
    const juce::Image::BitmapData pixels(target.image, juce::Image::BitmapData::readWrite);
    const auto& clip = *target.clip;
    const auto colour = target.fill->colour.getPixelARGB();
    // JUCE strengthens light colours' glyphs.
    const float brightness = target.fill->colour.getBrightness() - 0.5f;
    const float strengthening = brightness > 0.0f ? 1.0f + 1.6f * brightness : 1.0f;
    const int strength = brightness > 0.0f ? static_cast<int>(strengthening * 256.0f) : 0;

    const auto typeface = line.font.getTypefacePtr();
    if (typeface == nullptr) return;
    const bool hinted = typeface->isHinted();
    auto& store = GlyphStore::instance();
    OutlineKey key{typeface.get(), line.font.getHeight(), line.font.getHorizontalScale(), 0};
    const float offsetX = static_cast<float>(target.offset.x);
    const int y = juce::roundToInt(line.baseline + static_cast<float>(target.offset.y));
    for (const auto& glyph : line.glyphs) {
        key.glyph = glyph.number;
        const auto& outline = store.outline(key, line.font, typeface);
        if (outline.table == nullptr) continue;
        float x = glyph.x + offsetX;
        if (hinted) x = std::floor(x + 0.5f);
        if (x >= 0.0f && x < 1048576.0f) {
            const int fixed = static_cast<int>(x * 256.0f);  // as JUCE moves a table
            const auto& mask = store.mask({key, fixed & 255, strength}, outline, strengthening);
            const juce::Point<int> at(mask.bounds.getX() + (fixed >> 8), mask.bounds.getY() + y);
            const auto placed = mask.bounds.withPosition(at);
            if (mask.exact && holds(clip, placed)) {
                blendMask<Pixel>(pixels, mask, at, colour);
                continue;
            }
            if (mask.exact) {
                if (const auto cutAway = rowsCutAway(clip, placed)) {
                    blendMask<Pixel>(pixels, mask, at, colour, *cutAway);
                    continue;
                }
            }
        }
        // The clip cuts into the glyph's rows: JUCE's steps, from the kept table.
        juce::EdgeTable table(*outline.table);
        table.translate(x, y);
        if (strength > 0) table.multiplyLevels(strengthening);
        juce::RectangleList<int> outside(table.getMaximumBounds());
        if (outside.subtract(clip)) {
            for (const auto& rectangle : outside) table.excludeRectangle(rectangle);
        }
        if (!table.isEmpty()) juce::RenderingHelpers::EdgeTableFillers::renderSolidFill(table, pixels, colour, false, static_cast<Pixel*>(nullptr));
    }
}

} // namespace

void GlyphLine::draw(juce::Graphics& g) const {
    auto target = SoftwareTarget::of(g);
    const auto format = target ? target->image.getFormat() : juce::Image::UnknownFormat;
    if (target && target->fill->isColour() && (format == juce::Image::ARGB || format == juce::Image::RGB)) {
        if (target->clip == nullptr || glyphs.empty()) return;  // nothing shows
        if (format == juce::Image::ARGB) {
            drawInto<juce::PixelARGB>(*target, *this);
        } else {
            drawInto<juce::PixelRGB>(*target, *this);
        }
        return;
    }
    // As juce::GlyphArrangement::draw draws the same glyphs.
    auto& context = g.getInternalContext();
    const bool otherFont = context.getFont() != font;
    if (otherFont) {
        context.saveState();
        context.setFont(font);
    }
    for (const auto& glyph : glyphs) context.drawGlyph(glyph.number, juce::AffineTransform::translation(glyph.x, baseline));
    if (otherFont) context.restoreState();
}

} // namespace torvane

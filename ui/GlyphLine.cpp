#include "ui/GlyphLine.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

#include "ui/ClippedBlit.h"
#include "ui/LevelMask.h"
#include "ui/RecentlyUsed.h"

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

struct OutlineKeyHash {
    std::size_t operator()(const OutlineKey& key) const {
        auto seed = std::hash<const void*>{}(key.typeface);
        seed = hashMixed(seed, std::bit_cast<std::uint32_t>(key.height));
        seed = hashMixed(seed, std::bit_cast<std::uint32_t>(key.horizontalScale));
        return hashMixed(seed, static_cast<std::size_t>(key.glyph));
    }
};

struct MaskKeyHash {
    std::size_t operator()(const MaskKey& key) const {
        return hashMixed(hashMixed(OutlineKeyHash{}(key.outline), static_cast<std::size_t>(key.subPixel)), static_cast<std::size_t>(key.strength));
    }
};

struct Outline {
    juce::Typeface::Ptr typeface;  // kept alive: no other typeface takes its address in a key
    std::shared_ptr<const juce::EdgeTable> table;  // none for a glyph without an outline
};

// A glyph's levels at one sub-pixel position and strengthening, its typeface kept alive beside them.
struct Mask {
    juce::Typeface::Ptr typeface;
    LevelMask levels;
    // The side columns a clip may cut (found when a clip first cuts only blank ones).
    mutable std::optional<LevelMask::Sides> cuttable;
};

// A line's glyphs as they lie when drawn: each glyph's number and sub-pixel position (as its mask's
// key holds them) and the whole pixels from the first glyph's place to its own, in one font and
// strengthening. All the levels the line's glyphs put about its first glyph depend on.
struct LineKey {
    const juce::Typeface* typeface = nullptr;
    float height = 0.0f;
    float horizontalScale = 1.0f;
    int strength = 0;
    struct Placed {
        int number = 0;
        int subPixel = 0;
        int column = 0;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> glyphs;
    std::size_t hash = 0;  // of all the above, made with it
    bool operator==(const LineKey&) const = default;
};

struct LineKeyHash {
    std::size_t operator()(const LineKey& key) const { return key.hash; }
};

// The levels of a line's glyphs in one mask, where no two glyphs put levels into the same pixel
// and each glyph's mask is exact: blended at once, they put the pixels the glyphs blended one after
// another put. None otherwise (the glyphs are drawn one by one).
struct LineMask {
    juce::Typeface::Ptr typeface;
    std::optional<LevelMask> levels;  // about the first glyph's whole-pixel place and the baseline
};

// Blank side columns a clip may cut, at most, for a glyph to be drawn from its mask: a repaint
// that starts where a glyph's ink does cuts the columns its table takes in front.
constexpr int cuttableColumns = 2;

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

    // The kept mask, if any: a glyph drawn again at a sub-pixel position met before needs no outline.
    const Mask* keptMask(const MaskKey& key) { return masks_.find(key); }

    const Mask& mask(const MaskKey& key, const Outline& outline, float strengthening) {
        if (auto* found = masks_.find(key)) return *found;
        Mask made{outline.typeface, LevelMask::of(placedTable(key, outline, strengthening)), std::nullopt};
        return masks_.add(key, std::move(made));
    }

    const LineMask* keptLine(const LineKey& key) { return lines_.find(key); }
    const LineMask& addLine(const LineKey& key, LineMask line) { return lines_.add(key, std::move(line)); }

    // The side columns of the mask a clip may cut.
    const LevelMask::Sides& cuttable(const Mask& mask, const MaskKey& key, const Outline& outline, float strengthening) {
        if (!mask.cuttable) mask.cuttable = mask.levels.cuttableSides(placedTable(key, outline, strengthening), cuttableColumns);
        return *mask.cuttable;
    }

private:
    GlyphStore() = default;

    // The outline at the mask's sub-pixel position and strengthening, as the mask was walked.
    static juce::EdgeTable placedTable(const MaskKey& key, const Outline& outline, float strengthening) {
        juce::EdgeTable table(*outline.table);
        table.translate(static_cast<float>(key.subPixel) / 256.0f, 0);
        if (key.strength > 0) table.multiplyLevels(strengthening);
        return table;
    }

    static inline GlyphStore* instance_ = nullptr;
    // A few fonts' worth of glyphs in use at a time; a mask per sub-pixel position met.
    RecentlyUsed<OutlineKey, Outline, OutlineKeyHash> outlines_{1024};
    RecentlyUsed<MaskKey, Mask, MaskKeyHash> masks_{8192};
    // The lines of a few views' worth of texts.
    RecentlyUsed<LineKey, LineMask, LineKeyHash> lines_{4096};
};

// The glyph's mask at the key's sub-pixel position, made where none is kept; none for a glyph
// without an outline.
const Mask* maskOf(GlyphStore& store, const MaskKey& key, const juce::Font& font, const juce::Typeface::Ptr& typeface,
                   float strengthening) {
    if (const auto* kept = store.keptMask(key)) return kept;
    const auto& outline = store.outline(key.outline, font, typeface);
    if (outline.table == nullptr) return nullptr;
    return &store.mask(key, outline, strengthening);
}

// The line's glyphs' masks laid side by side in one, where they meet in no pixel.
LineMask lineMaskOf(GlyphStore& store, const LineKey& key, const juce::Font& font, const juce::Typeface::Ptr& typeface,
                    float strengthening) {
    LineMask line{typeface, std::nullopt};
    std::vector<std::pair<const LevelMask*, int>> masks;  // each with its column
    juce::Rectangle<int> bounds;
    for (const auto& glyph : key.glyphs) {
        const MaskKey maskKey{{key.typeface, key.height, key.horizontalScale, glyph.number}, glyph.subPixel, key.strength};
        const auto* mask = maskOf(store, maskKey, font, typeface, strengthening);
        if (mask == nullptr) continue;  // draws nothing
        if (!mask->levels.exact) return line;
        const auto placed = mask->levels.bounds.translated(glyph.column, 0);
        bounds = masks.empty() ? placed : bounds.getUnion(placed);
        masks.emplace_back(&mask->levels, glyph.column);
    }
    if (bounds.isEmpty() || bounds.getHeight() > 64) return line;
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(bounds.getWidth() * bounds.getHeight()), 0);
    for (const auto& [mask, column] : masks) {
        const auto& from = mask->bounds;
        for (int row = 0; row < from.getHeight(); ++row) {
            const auto [first, end] = mask->spans[static_cast<std::size_t>(row)];
            const auto* in = mask->levels.data() + row * from.getWidth();
            auto* out = levels.data() + (from.getY() + row - bounds.getY()) * bounds.getWidth() + (from.getX() + column - bounds.getX());
            for (int i = first; i < end; ++i) {
                if (in[i] == 0) continue;
                if (out[i] != 0) return line;  // two glyphs' levels in one pixel: blended one after the other
                out[i] = in[i];
            }
        }
    }
    line.levels = LevelMask::ofLevels(bounds, std::move(levels));
    return line;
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
    if (line.glyphs.size() > 1) {
        // The whole line from one mask, where the clip holds it or empties whole rows of it.
        static LineKey lineKey;
        lineKey.typeface = key.typeface;
        lineKey.height = key.height;
        lineKey.horizontalScale = key.horizontalScale;
        lineKey.strength = strength;
        lineKey.glyphs.clear();
        auto hash = hashMixed(OutlineKeyHash{}(key), static_cast<std::size_t>(strength));
        int first = 0;
        bool placeable = true;
        for (const auto& glyph : line.glyphs) {
            float x = glyph.x + offsetX;
            if (hinted) x = std::floor(x + 0.5f);
            if (!(x >= 0.0f && x < 1048576.0f)) {
                placeable = false;
                break;
            }
            const int fixed = static_cast<int>(x * 256.0f);
            if (lineKey.glyphs.empty()) first = fixed >> 8;
            const LineKey::Placed placed{glyph.number, fixed & 255, (fixed >> 8) - first};
            lineKey.glyphs.push_back(placed);
            hash = hashMixed(hashMixed(hashMixed(hash, static_cast<std::size_t>(placed.number)),
                                       static_cast<std::size_t>(placed.subPixel)),
                             static_cast<std::size_t>(static_cast<unsigned>(placed.column)));
        }
        lineKey.hash = hash;
        if (placeable) {
            const auto* kept = store.keptLine(lineKey);
            if (kept == nullptr) kept = &store.addLine(lineKey, lineMaskOf(store, lineKey, line.font, typeface, strengthening));
            if (kept->levels) {
                const auto& mask = *kept->levels;
                const juce::Point<int> at(mask.bounds.getX() + first, mask.bounds.getY() + y);
                const auto placed = mask.bounds.withPosition(at);
                if (clipHolds(clip, placed)) {
                    blendLevelMask<Pixel>(pixels, mask, at, colour);
                    return;
                }
                if (const auto cutAway = rowsCutAway(clip, placed)) {
                    blendLevelMask<Pixel>(pixels, mask, at, colour, *cutAway);
                    return;
                }
            }
        }
    }
    for (const auto& glyph : line.glyphs) {
        key.glyph = glyph.number;
        float x = glyph.x + offsetX;
        if (hinted) x = std::floor(x + 0.5f);
        if (x >= 0.0f && x < 1048576.0f) {
            const int fixed = static_cast<int>(x * 256.0f);  // as JUCE moves a table
            const MaskKey maskKey{key, fixed & 255, strength};
            const auto* kept = store.keptMask(maskKey);
            if (kept == nullptr) {
                const auto& outline = store.outline(key, line.font, typeface);
                if (outline.table == nullptr) continue;
                kept = &store.mask(maskKey, outline, strengthening);
            }
            const auto& mask = kept->levels;
            const juce::Point<int> at(mask.bounds.getX() + (fixed >> 8), mask.bounds.getY() + y);
            const auto placed = mask.bounds.withPosition(at);
            if (mask.exact && clipHolds(clip, placed)) {
                blendLevelMask<Pixel>(pixels, mask, at, colour);
                continue;
            }
            if (mask.exact) {
                if (const auto cutAway = rowsCutAway(clip, placed)) {
                    blendLevelMask<Pixel>(pixels, mask, at, colour, *cutAway);
                    continue;
                }
                // A clip that cuts blank side columns alone, where they lie in the picture: the
                // mask, once those columns' cut is found to change no other level. Until that is
                // known, a clip that cuts into the ink is turned away without finding it out.
                const auto holdsBlankCut = [&] {
                    if (kept->cuttable) return clipHolds(clip, kept->cuttable->trimmed(placed));
                    return clipHolds(clip, mask.blankSides(cuttableColumns).trimmed(placed)) &&
                           clipHolds(clip, store.cuttable(*kept, maskKey, store.outline(key, line.font, typeface), strengthening).trimmed(placed));
                };
                if (placed.getX() >= 0 && placed.getRight() <= pixels.width && holdsBlankCut()) {
                    blendLevelMask<Pixel>(pixels, mask, at, colour);
                    continue;
                }
            }
        }
        // The clip cuts into the glyph's rows: JUCE's steps, from the kept table.
        const auto& outline = store.outline(key, line.font, typeface);
        if (outline.table == nullptr) continue;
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

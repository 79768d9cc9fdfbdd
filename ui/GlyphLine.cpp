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
};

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

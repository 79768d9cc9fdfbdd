#include "audiounit/panels/MultiChannelMonitorView.h"

#include "audiounit/panels/BandedImage.h"
#include "audiounit/panels/CardFrameImages.h"
#include "audiounit/panels/MultiChannelPainting.h"
#include "audiounit/panels/PanelChanges.h"
#include "audiounit/panels/ShapePictures.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"

#include <array>

namespace torvane {
namespace {


// How far right of the card's left edge the content's boxes, texts, meters and dots reach.
float contentRight(const ColumnCardModel& card) {
    float right = std::max({card.programBox.getRight(), card.noteBox.getRight(), card.eventBox.getRight(), card.title.area.getRight(),
                            card.badge.area.getRight(), card.note.area.getRight()});
    for (const auto* dot : {&card.dot, &card.noteDot}) right = std::max(right, dot->centre.x + dot->diameter / 2.0f + dot->shadowRadius);
    for (const auto* text : {card.name ? &*card.name : nullptr, card.emptyEvents ? &*card.emptyEvents : nullptr}) {
        if (text != nullptr) right = std::max(right, text->area.getRight());
    }
    for (const auto& text : card.programTexts) right = std::max(right, text.area.getRight());
    for (const auto& meter : card.meters) right = std::max(right, meter.area.getRight());
    for (const auto& event : card.events) right = std::max({right, event.mark.getRight(), event.text.area.getRight()});
    return right;
}

} // namespace

// The column cards' bodies by look and size, drawn once and copied: a handful of looks serve every
// channel, however often their values change.
class MultiChannelMonitorView::BodyCache {
public:
    juce::Image body(const ColumnCardModel& card, float scale) {
        const auto key = ColumnBodyKey::of(card, scale);
        for (const auto& [known, image] : entries_) {
            if (known == key) return image;
        }
        if (entries_.size() >= capacity) entries_.erase(entries_.begin());
        juce::Image image(juce::Image::ARGB, std::max(1, static_cast<int>(std::ceil(card.card.getRight() * scale))),
                          std::max(1, static_cast<int>(std::ceil(card.card.getBottom() * scale))), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        paintColumnCardBody(g, card);
        entries_.emplace_back(key, image);
        return image;
    }

private:
    static constexpr std::size_t capacity = 12;
    std::vector<std::pair<ColumnBodyKey, juce::Image>> entries_;
};

// One channel's card, with room around it for its glow.
class MultiChannelMonitorView::Card final : public juce::Component, public juce::TooltipClient {
public:
    Card(MultiChannelMonitorView& panel, int& paints, BodyCache& bodies, CardFrameImages& frames)
        : panel_(panel), paints_(paints), bodies_(bodies), frames_(frames) {
        setInterceptsMouseClicks(true, false);
        setOpaque(false);
    }
    // Where the face stands, in the model's coordinates (the card's less the glow margin), or none;
    // and the columns at the card's left (in its own coordinates) that an earlier sibling, its left
    // neighbour's glow or the rail, may paint into; and the card left of it, if it is that neighbour.
    void placeFace(std::optional<juce::Rectangle<int>> area, int sharedLeft, const Card* left) {
        face_ = area;
        sharedLeft_ = sharedLeft;
        left_ = left;
    }
    // What the card paints opaquely over the panel, in its own coordinates: the part of it no earlier
    // sibling reaches when its face is shown whole, else its face, or none.
    std::optional<juce::Rectangle<int>> opaqueArea() const {
        if (const auto area = frameArea()) return area;
        if (column_ && face_) return face_->translated(glowMargin, glowMargin);
        return std::nullopt;
    }
    // The model is assigned over the card's own: its lists and texts keep their storage.
    void setColumn(const ColumnCardModel& model) {
        if (column_ && !row_ && *column_ == model) return;
        const auto changes = column_ ? PanelChanges::between(*column_, model) : PanelChanges{.whole = true};
        row_.reset();
        column_ = model;
        setAccessibleText(column_->accessibilityText);
        repaintChanges(changes);
    }
    void setRow(const RowCardModel& model) {
        if (row_ && !column_ && *row_ == model) return;
        const auto changes = row_ ? PanelChanges::between(*row_, model) : PanelChanges{.whole = true};
        column_.reset();
        row_ = model;
        setAccessibleText(row_->accessibilityText);
        repaintChanges(changes);
    }
    std::int64_t channel() const { return column_ ? column_->channel : row_ ? row_->channel : 0; }
    void paint(juce::Graphics& g) override {
        if (auto* window = getTopLevelComponent()) panel_.shapes_->placeTarget(g, window->getLocalPoint(this, juce::Point<int>()));
        // A neighbour's repaint reaches into this card's margin only: its glow is all there is to draw.
        const bool touchesCard = g.getClipBounds().intersects(getLocalBounds().reduced(glowMargin));
        shownPicture_ = 0;
        g.addTransform(juce::AffineTransform::translation(f(glowMargin), f(glowMargin)));
        if (column_) {
            if (const auto area = frameArea()) {
                paintOverFrameArea(g, *column_, area->translated(-glowMargin, -glowMargin), touchesCard);
                return;
            }
        }
        if (!touchesCard) {
            if (column_) {
                frames_.paintGlow(g, column_->card, cardCorner, column_->style, f(glowMargin));
            } else {
                paintCardGlow(g, row_->card, cardCorner, row_->style.glow.withMultipliedAlpha(row_->style.opacity), row_->style.glowRadius);
            }
            return;
        }
        ++paints_;
        if (column_) {
            const auto* kept = paintBackdrop(g, *column_);
            paintColumnCardContent(g, *column_, kept, panel_.shapes_.get());
        }
        if (row_) paintRowCard(g, *row_);
    }
    bool hitTest(int x, int y) override { return getLocalBounds().reduced(glowMargin).contains(x, y); }
    juce::String getTooltip() override {
        if (column_ && column_->name) return column_->name->text;
        if (row_ && row_->name) return row_->name->text;
        return {};
    }

private:
    // The face of a column card is the part that no glow or border reaches, its own or a neighbour's.
    // There the panel's backdrop, the card's body and the still parts of its content are composed
    // once per look and place into an opaque picture, which is copied over what the panel painted:
    // the body is not blended there at every frame, and only the values are painted over it. Every
    // pixel comes out as the layers painted one over another would.
    struct Composed {
        ColumnBodyKey body;
        ColumnStillContent still;
        juce::Point<int> position;  // of the face, in the panel
        int background = 0;
        juce::Image image;
    };
    const Composed& composedFace(const ColumnCardModel& model, juce::Rectangle<int> face, float scale) {
        const auto body = ColumnBodyKey::of(model, scale);
        const auto position = panel_.getLocalPoint(this, face.getPosition() + juce::Point<int>(glowMargin, glowMargin));
        // A card the viewport cuts paints all its content over the picture: a shape JUCE draws
        // across the edge of the clip comes out a little different at that edge.
        auto& viewport = panel_.viewport();
        const auto shown = panel_.getLocalArea(&viewport, viewport.getLocalBounds());
        const bool wholeFaceShown = shown.contains(face.withPosition(position));
        auto still = wholeFaceShown ? ColumnStillContent::of(model, face.toFloat()) : ColumnStillContent{};
        const int background = panel_.backgroundGeneration_;
        for (const auto& known : composed_) {
            if (known.body == body && known.position == position && known.background == background && known.still == still) return known;
        }
        const auto& backdrop = panel_.backgroundAt(scale);
        const juce::Rectangle<int> pixels(juce::roundToInt(position.x * scale), juce::roundToInt(position.y * scale),
                                          std::max(1, static_cast<int>(std::ceil(face.getWidth() * scale))),
                                          std::max(1, static_cast<int>(std::ceil(face.getHeight() * scale))));
        juce::Image image(juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), false);
        {
            juce::Graphics g(image);
            g.drawImageAt(backdrop, -pixels.getX(), -pixels.getY());
            g.drawImageAt(bodies_.body(model, scale), -juce::roundToInt(face.getX() * scale), -juce::roundToInt(face.getY() * scale));
        }
        if (!still.empty()) {
            // The still parts are drawn where they stand in the panel: JUCE places an edge at a
            // fraction of a pixel that depends on how far from the origin it is drawn, and the panel
            // drawn whole places them so.
            juce::Image panelArea(juce::Image::RGB, pixels.getRight(), pixels.getBottom(), false);
            {
                juce::Graphics g(panelArea);
                g.reduceClipRegion(pixels);
                g.drawImageAt(image, pixels.getX(), pixels.getY());
                g.addTransform(juce::AffineTransform::translation(f(position.x - face.getX()), f(position.y - face.getY())).scaled(scale));
                paintColumnCardStillContent(g, model, still);
            }
            juce::Graphics(image).drawImageAt(panelArea.getClippedImage(pixels), 0, 0);
        }
        // A card under a flood turns from fresh to held and back: both looks are kept.
        if (composed_.size() >= 2) composed_.erase(composed_.begin());
        composed_.push_back({body, std::move(still), position, background, opaqueImageForCopying(image)});
        return composed_.back();
    }
    // The body around the face, then the face's picture.
    void paintBodyAroundFace(juce::Graphics& g, const juce::Image& body, juce::Rectangle<int> face, float scale) {
        const auto physical = (face.toFloat() * scale).toNearestInt().getIntersection(body.getBounds());
        const auto part = [&](juce::Rectangle<int> area) {
            if (!area.isEmpty()) drawImageWithinClip(g, body.getClippedImage(area), scale, area.getPosition().toFloat() / scale);
        };
        part(body.getBounds().withBottom(physical.getY()));
        part(body.getBounds().withTop(physical.getBottom()));
        part({0, physical.getY(), physical.getX(), physical.getHeight()});
        part(juce::Rectangle<int>::leftTopRightBottom(physical.getRight(), physical.getY(), body.getWidth(), physical.getBottom()));
    }

    // The frame area: the card's part that no earlier sibling paints into, where the panel paints
    // nothing. For a look the card keeps showing (a card under a flood turns from held to fresh and
    // back), the panel's backdrop, the card's glow, body and border and the still parts of its content
    // are composed there into one opaque picture, which is copied; for any other look the card copies
    // the backdrop and paints its layers as the panel and the card would. It needs the face shown
    // whole (see composedFace).
    std::optional<juce::Rectangle<int>> frameArea() const {
        if (!column_ || !face_ || column_->style.opacity < 1.0f) return std::nullopt;
        // What the viewport shows of its content, its scroll bars left out.
        auto& viewport = panel_.viewport();
        const auto shown = getLocalArea(&viewport, juce::Rectangle<int>(viewport.getViewWidth(), viewport.getViewHeight()));
        if (!shown.contains(face_->translated(glowMargin, glowMargin))) return std::nullopt;
        const auto area = getLocalBounds().withLeft(sharedLeft_).getIntersection(shown);
        return area.isEmpty() ? std::nullopt : std::optional(area);
    }
    struct FrameLook {
        MonitorCardStyle style;
        ColumnBodyKey body;
        juce::Rectangle<int> area;  // in the panel
        int background = 0;
        friend bool operator==(const FrameLook&, const FrameLook&) = default;
    };
    // A part of a frame area's picture, where it stands in the model's coordinates.
    struct Piece {
        juce::Image image;
        juce::Point<int> at;
    };
    // At scale one a look keeps only its ring, the frame area less the face: the face is the same
    // for every look of one body (glow and border stay clear of it) and is copied from the composed
    // face, so the many looks a controller's value gives are cheap to keep. Elsewhere the whole area.
    struct FramePicture {
        FrameLook look;
        ColumnStillContent still;
        std::uint64_t serial = 0;   // unique in the panel: what the picture shows
        juce::Image image;          // the whole frame area, where there is no ring
        std::vector<Piece> ring;
    };
    // `area` in the model's coordinates.
    void paintOverFrameArea(juce::Graphics& g, const ColumnCardModel& card, juce::Rectangle<int> area, bool touchesCard) {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const FrameLook look{card.style, ColumnBodyKey::of(card, scale), panel_.getLocalArea(this, area.translated(glowMargin, glowMargin)),
                             panel_.backgroundGeneration_};
        const auto* picture = framePicture(card, look, area, scale);
        shownPicture_ = picture ? picture->serial : 0;
        const auto* strip = picture ? stripPicture(area, *picture) : nullptr;
        std::optional<juce::Graphics::ScopedSaveState> outsideStrip;
        if (strip) ++panel_.stripsCopied_;
        if (picture && !picture->image.isValid() && copyRingTogether(g, card, strip, *picture, scale)) {
            if (strip) {
                outsideStrip.emplace(g);
                g.excludeClipRegion(strip->area);
            }
        } else if (picture && picture->image.isValid()) {
            if (strip) {
                copyOpaqueImageWithinClip(g, strip->image, strip->area.getX(), strip->area.getY());
                outsideStrip.emplace(g);
                g.excludeClipRegion(strip->area);
            }
            copyOpaqueImageWithinClip(g, picture->image, scale, area.getPosition().toFloat());
        } else if (picture) {
            if (strip) {
                copyOpaqueImageWithinClip(g, strip->image, strip->area.getX(), strip->area.getY());
                outsideStrip.emplace(g);
                g.excludeClipRegion(strip->area);
            }
            for (const auto& piece : picture->ring) {
                if (g.clipRegionIntersects(piece.image.getBounds() + piece.at)) copyOpaqueImageWithinClip(g, piece.image, piece.at.x, piece.at.y);
            }
            if (g.clipRegionIntersects(*face_)) copyOpaqueImageWithinClip(g, composedFace(card, *face_, scale).image, face_->getX(), face_->getY());
        } else {
            ++panel_.frameAreasLayered_;
            // The backdrop the panel leaves out, around the face (whose picture holds it), piece by
            // piece with the clip narrowed to each.
            const auto& background = panel_.backgroundForCopying(scale);
            const auto toPanel = look.area.getPosition() - area.getPosition();
            juce::RectangleList<int> around(area);
            around.subtract(*face_);
            for (const auto& piece : around) {
                if (!g.clipRegionIntersects(piece)) continue;
                juce::Graphics::ScopedSaveState state(g);
                g.reduceClipRegion(piece);
                const auto pixels = (piece.translated(toPanel.x, toPanel.y).toFloat() * scale).getSmallestIntegerContainer().getIntersection(background.getBounds());
                copyOpaqueImageWithinClip(g, background.getClippedImage(pixels), scale, pixels.getPosition().toFloat() / scale - toPanel.toFloat());
            }
        }
        if (!touchesCard) {
            if (!strip) {
                juce::Graphics::ScopedSaveState state(g);
                if (picture) g.excludeClipRegion(area);
                frames_.paintGlow(g, card.card, cardCorner, card.style, f(glowMargin));
            }
            return;
        }
        ++paints_;
        const ColumnStillContent* kept = nullptr;
        if (picture) {
            if (!strip) {
                {
                    juce::Graphics::ScopedSaveState state(g);
                    g.excludeClipRegion(area);
                    paintBackdrop(g, card);
                }
                keepStrip(g, area, *picture);
            }
            kept = &picture->still;
        } else {
            kept = paintBackdrop(g, card);
        }
        outsideStrip.reset();
        paintColumnCardContent(g, card, kept, panel_.shapes_.get());
    }
    const FramePicture* framePicture(const ColumnCardModel& card, const FrameLook& look, juce::Rectangle<int> area, float scale) {
        // Only the looks the card keeps coming back to are worth a picture: under a flood, held,
        // fresh after a note-off and fresh after each value its controllers come back to.
        auto seen = std::find_if(seenLooks_.begin(), seenLooks_.end(), [&](const auto& known) { return known.first == look; });
        if (seen == seenLooks_.end()) {
            if (seenLooks_.size() >= 2 * keptLooks) seenLooks_.pop_back();
            seen = seenLooks_.insert(seenLooks_.end(), {look, 0});
        }
        const int sightings = ++seen->second;
        std::rotate(seenLooks_.begin(), seen, seen + 1);
        const auto sightingsOf = [&](const FrameLook& known) {
            const auto it = std::find_if(seenLooks_.begin(), seenLooks_.end(), [&](const auto& entry) { return entry.first == known; });
            return it == seenLooks_.end() ? 0 : it->second;
        };
        const auto still = ColumnStillContent::of(card, face_->toFloat());
        for (auto& picture : framePictures_) {
            if (picture.look == look && picture.still == still) return &picture;
        }
        if (sightings < 3) return nullptr;
        auto slot = framePictures_.end();
        // Only a look's ring is kept at scale one: room for every look a flood's controllers give a card.
        const bool ringOnly = scale == 1.0f;
        if (framePictures_.size() >= (ringOnly ? keptLooks : 2)) {
            slot = std::min_element(framePictures_.begin(), framePictures_.end(),
                                    [&](const auto& a, const auto& b) { return sightingsOf(a.look) < sightingsOf(b.look); });
            if (sightingsOf(slot->look) >= sightings) return nullptr;
        }
        ++panel_.framePicturesComposed_;
        // Drawn where the area stands in the panel, as the panel drawn whole places every edge.
        const auto pixels = (look.area.toFloat() * scale).getSmallestIntegerContainer();
        const auto origin = look.area.getPosition() - area.getPosition();  // the model's origin in the panel
        // At scale one only the ring is drawn (in the panel's pixels): the face comes from its own picture.
        juce::RectangleList<int> ring(area);
        ring.subtract(*face_);
        ring.offsetAll(origin);
        juce::Image panelArea(juce::Image::RGB, std::max(1, pixels.getRight()), std::max(1, pixels.getBottom()), false);
        {
            juce::Graphics g(panelArea);
            if (ringOnly) {
                g.reduceClipRegion(ring);
            } else {
                g.reduceClipRegion(pixels);
            }
            g.drawImageAt(panel_.backgroundAt(scale), 0, 0);
            g.addTransform(juce::AffineTransform::translation(f(origin.x), f(origin.y)).scaled(scale));
            frames_.paintGlow(g, card.card, cardCorner, card.style, f(glowMargin));
            drawImageWithinClip(g, bodies_.body(card, scale), scale);
            frames_.paintBorder(g, card.card, cardCorner, card.style, f(glowMargin));
            paintColumnCardStillContent(g, card, still);
        }
        FramePicture made{look, still, ++panel_.pictureSerials_, {}, {}};
        if (ringOnly) {
            for (const auto& part : ring) made.ring.push_back({opaqueImageForCopying(panelArea.getClippedImage(part)), part.getPosition() - origin});
        } else {
            juce::Image image(juce::Image::RGB, std::max(1, pixels.getWidth()), std::max(1, pixels.getHeight()), false);
            juce::Graphics(image).drawImageAt(panelArea.getClippedImage(pixels), 0, 0);
            made.image = opaqueImageForCopying(image);
        }
        if (slot != framePictures_.end()) {
            *slot = std::move(made);
            return &*slot;
        }
        framePictures_.push_back(std::move(made));
        return &framePictures_.back();
    }

    // The columns from the card's left edge to its face, where its left neighbour's glow and edge lie
    // under its own glow, border and edge: the neighbour's frame picture with this card's layers
    // blended over it. For each pair of the two cards' pictures shown there, the strip is taken
    // from the target once, as it was painted, and copied from then on.
    struct StripPicture {
        std::uint64_t left = 0, own = 0;  // the pictures' serials
        juce::Rectangle<int> area;       // in the model's coordinates
        juce::Image image;
    };
    std::optional<juce::Rectangle<int>> stripArea(juce::Rectangle<int> area) const {
        if (left_ == nullptr || left_->shownPicture_ == 0 || !left_->column_ || sharedLeft_ <= 0 || !face_ || face_->getX() + glowMargin <= sharedLeft_) {
            return std::nullopt;
        }
        // The neighbour's content is painted before this card's layers: the strip stands clear of it
        // (with a pixel for its antialiased edges).
        if (contentRight(*left_->column_) + 1.0f > static_cast<float>(getX() - left_->getX() - glowMargin)) return std::nullopt;
        return juce::Rectangle<int>(-glowMargin, area.getY(), face_->getX() + glowMargin, area.getHeight());
    }
    const StripPicture* stripPicture(juce::Rectangle<int> area, const FramePicture& picture) {
        const auto strip = stripArea(area);
        if (!strip) return nullptr;
        for (auto it = strips_.begin(); it != strips_.end(); ++it) {
            if (it->left == left_->shownPicture_ && it->own == picture.serial && it->area == *strip) {
                std::rotate(it, it + 1, strips_.end());  // the latest used last
                return &strips_.back();
            }
        }
        return nullptr;
    }
    void keepStrip(juce::Graphics& g, juce::Rectangle<int> area, const FramePicture& picture) {
        const auto strip = stripArea(area);
        if (!strip) return;
        auto image = shownWithinClip(g, *strip);
        if (!image) return;
        if (strips_.size() >= keptStrips) strips_.erase(strips_.begin());
        strips_.push_back({left_->shownPicture_, picture.serial, *strip, std::move(*image)});
    }
    // The strip, the ring's pieces and the face's picture copied together, row by row through all of
    // them (the strip in front), where the clip reaches them and they can be put straight. False
    // (nothing copied) elsewhere.
    bool copyRingTogether(juce::Graphics& g, const ColumnCardModel& card, const StripPicture* strip, const FramePicture& picture, float scale) {
        std::array<PlacedImage, 8> pieces;
        std::size_t count = 0;
        if (strip) pieces[count++] = {&strip->image, strip->area.getPosition()};
        if (picture.ring.size() + count + 1 > pieces.size()) return false;
        for (const auto& piece : picture.ring) {
            if (g.clipRegionIntersects(piece.image.getBounds() + piece.at)) pieces[count++] = {&piece.image, piece.at};
        }
        if (g.clipRegionIntersects(*face_)) pieces[count++] = {&composedFace(card, *face_, scale).image, face_->getPosition()};
        return copyOpaqueImagesStraight(g, std::span(pieces.data(), count));
    }

    void setAccessibleText(const std::string& text) {
        const auto title = juce::String::fromUTF8(text.c_str());
        if (title != getTitle()) setTitle(title);
    }
    // Only the parts that changed, or the whole card with its glow when its frame did.
    void repaintChanges(const PanelChanges& changes) {
        if (changes.whole) {
            repaint();
            return;
        }
        for (const auto& area : changes.areas) repaint(area.translated(f(glowMargin), f(glowMargin)).getSmallestIntegerContainer());
    }

    // The glow and border follow each message's intensity, the body stays: all three are copied.
    // Returns the still parts of the content the face's picture shows, if it was copied.
    const ColumnStillContent* paintBackdrop(juce::Graphics& g, const ColumnCardModel& card) {
        frames_.paintGlow(g, card.card, cardCorner, card.style, f(glowMargin));
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto& body = bodies_.body(card, scale);
        const ColumnStillContent* kept = nullptr;
        if (face_ && g.clipRegionIntersects(*face_)) {
            paintBodyAroundFace(g, body, *face_, scale);
            const auto& composed = composedFace(card, *face_, scale);
            copyOpaqueImageWithinClip(g, composed.image, scale, face_->getPosition().toFloat());
            kept = &composed.still;
        } else {
            drawImageWithinClip(g, body, scale);
        }
        frames_.paintBorder(g, card.card, cardCorner, card.style, f(glowMargin));
        return kept;
    }

    static constexpr float cardCorner = static_cast<float>(MultiChannelMonitorModel::cardCorner);
    // Looks whose rings a card keeps: under a flood held, fresh after a note and fresh after each of
    // the few values its controllers come back to.
    static constexpr std::size_t keptLooks = 12;
    // Pairs of the two cards' looks whose shared strip a card keeps: under a flood each card turns
    // from held to fresh and back, its neighbour too.
    static constexpr std::size_t keptStrips = 16;

    MultiChannelMonitorView& panel_;
    int& paints_;
    BodyCache& bodies_;
    CardFrameImages& frames_;
    std::optional<juce::Rectangle<int>> face_;
    int sharedLeft_ = 0;
    const Card* left_ = nullptr;
    std::uint64_t shownPicture_ = 0;  // the serial of the frame picture the latest paint copied, if any
    std::vector<StripPicture> strips_;
    std::vector<Composed> composed_;
    std::vector<FramePicture> framePictures_;
    std::vector<std::pair<FrameLook, int>> seenLooks_;  // with how often seen, the latest first
    std::optional<ColumnCardModel> column_;
    std::optional<RowCardModel> row_;
};

// The label rail of the horizontal layout.
class MultiChannelMonitorView::Rail final : public juce::Component {
public:
    Rail() { setInterceptsMouseClicks(false, false); }
    void setLabels(std::vector<PaintedText> labels) {
        if (labels == labels_) return;
        labels_ = std::move(labels);
        image_ = {};
        repaint();
    }
    // The labels are drawn once per size and copied when a neighbouring card's glow repaints.
    void paint(juce::Graphics& g) override {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int w = std::max(1, juce::roundToInt(static_cast<float>(getWidth()) * scale));
        const int h = std::max(1, juce::roundToInt(static_cast<float>(getHeight()) * scale));
        if (!image_.isValid() || image_.getWidth() != w || image_.getHeight() != h) {
            image_ = juce::Image(juce::Image::ARGB, w, h, true);
            juce::Graphics image(image_);
            image.addTransform(juce::AffineTransform::scale(scale));
            for (const auto& label : labels_) label.paint(image);
        }
        g.drawImageTransformed(image_, juce::AffineTransform::scale(1.0f / scale));
    }

private:
    std::vector<PaintedText> labels_;
    juce::Image image_;
};

// A viewport that, in the fixed-rail form, settles on the nearest column boundary once a scroll
// gesture has ended (JUCE has no snapping of its own).
class MultiChannelMonitorView::SnappingViewport final : public juce::Viewport, private juce::Timer {
public:
    std::function<std::optional<double>(double)> snapTarget;  // none: no snapping

    void visibleAreaChanged(const juce::Rectangle<int>& area) override {
        juce::Viewport::visibleAreaChanged(area);
        if (snapping_ || !snapTarget) return;
        startTimer(160);
    }
    // Whether a settle is pending (tests wait for it).
    bool isSettling() const { return isTimerRunning(); }

private:
    void timerCallback() override {
        if (juce::Desktop::getInstance().getMainMouseSource().isDragging()) return;  // still held: wait
        stopTimer();
        if (!snapTarget) return;
        const auto target = snapTarget(getViewPositionX());
        if (!target) return;
        const int x = juce::roundToInt(*target);
        if (x == getViewPositionX()) return;
        snapping_ = true;
        setViewPosition(x, getViewPositionY());
        snapping_ = false;
    }
    bool snapping_ = false;
};

MultiChannelMonitorView::MultiChannelMonitorView()
    : bodies_(std::make_unique<BodyCache>()), frames_(std::make_unique<CardFrameImages>()), shapes_(std::make_unique<ShapePictures>()), viewport_(std::make_unique<SnappingViewport>()), rail_(std::make_unique<Rail>()) {
    setOpaque(false);
    viewport_->setViewedComponent(&content_, false);
    viewport_->setScrollBarThickness(7);
    viewport_->getHorizontalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha(0.3f));
    viewport_->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha(0.3f));
    viewport_->snapTarget = [this](double offset) -> std::optional<double> {
        if (model_.layout != MultiChannelMonitorLayout::horizontal || !model_.horizontal.keepsRailFixed) return std::nullopt;
        return model_.horizontal.nearestColumnOffset(offset);
    };
    addAndMakeVisible(*viewport_);
    addAndMakeVisible(*rail_);
}

MultiChannelMonitorView::~MultiChannelMonitorView() { viewport_->setViewedComponent(nullptr, false); }

juce::Viewport& MultiChannelMonitorView::viewport() { return *viewport_; }

juce::Component* MultiChannelMonitorView::card(std::int64_t channel) const {
    for (const auto& card : cards_) {
        if (card->channel() == channel && card->isVisible()) return card.get();
    }
    return nullptr;
}

void MultiChannelMonitorView::setInputs(MultiChannelMonitorInputs inputs, std::function<bool(std::int64_t)> cardUnchanged) {
    const bool first = !hasInputs_;
    inputs_ = std::move(inputs);
    hasInputs_ = true;
    rebuild(first ? std::function<bool(std::int64_t)>() : cardUnchanged);
}

void MultiChannelMonitorView::setSurroundingColour(juce::Colour colour) {
    if (surrounding_ == colour) return;
    surrounding_ = colour;
    background_ = {};
    setOpaque(true);
    if (hasInputs_) layOutChildren();
    repaint();
}

void MultiChannelMonitorView::resized() {
    if (hasInputs_) rebuild();
}

void MultiChannelMonitorView::rebuild(const std::function<bool(std::int64_t)>& cardUnchanged) {
    auto previous = std::move(model_);
    const MultiChannelMonitorModel::Earlier earlier{previous, cardUnchanged};
    const auto* reused = cardUnchanged ? &earlier : nullptr;
    // A scroll bar takes room from the content: the cards are laid out in what is left, never cut.
    // Whether one shows is known before any card is made, so the cards are made once.
    const int bar = viewport_->getScrollBarThickness();
    const bool scrolls = MultiChannelMonitorModel::scrolls(inputs_, getWidth());
    if (scrolls && inputs_.layout == MultiChannelMonitorLayout::horizontal) {
        auto shorter = inputs_;
        shorter.panelHeight = std::max(0.0, inputs_.panelHeight - bar);
        model_ = MultiChannelMonitorModel::make(shorter, getWidth(), reused);
        model_.areaHeight = inputs_.panelHeight;
    } else if (scrolls) {
        model_ = MultiChannelMonitorModel::make(inputs_, getWidth() - bar, reused);
    } else {
        model_ = MultiChannelMonitorModel::make(inputs_, getWidth(), reused);
    }
    const bool horizontal = model_.layout == MultiChannelMonitorLayout::horizontal;
    const std::size_t count = horizontal ? model_.columns.size() : model_.rows.size();
    while (cards_.size() < count) {
        cards_.push_back(std::make_unique<Card>(*this, cardPaints_, *bodies_, *frames_));
        content_.addAndMakeVisible(*cards_.back());
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        cards_[i]->setVisible(i < count);
        if (i >= count) continue;
        if (horizontal) {
            cards_[i]->setColumn(model_.columns[i]);
        } else {
            cards_[i]->setRow(model_.rows[i]);
        }
    }
    rail_->setLabels(horizontal ? model_.railLabels : std::vector<PaintedText>{});
    const bool frameChanged = previous.title != model_.title || previous.layout != model_.layout ||
                              previous.areaHeight != model_.areaHeight;
    layOutChildren();
    if (frameChanged) repaint();
}

void MultiChannelMonitorView::layOutChildren() {
    const double pad = MultiChannelMonitorModel::padding;
    const juce::Rectangle<float> area(f(pad), f(pad + MultiChannelMonitorModel::headerHeight + MultiChannelMonitorModel::headerSpacing),
                                      f(std::max(getWidth() - 2 * pad, 0.0)), f(model_.areaHeight));
    const int m = glowMargin;
    if (model_.layout == MultiChannelMonitorLayout::vertical) {
        const auto& v = model_.vertical;
        rail_->setVisible(false);
        viewport_->setBounds(area.toNearestInt());
        viewport_->setScrollBarsShown(v.scrolls, false, v.scrolls, false);
        content_.setSize(viewport_->getMaximumVisibleWidth(), static_cast<int>(std::ceil(std::max(v.contentHeight, area.getHeight() * 1.0))));
        const double x = (content_.getWidth() - v.contentWidth) / 2.0;
        for (std::size_t i = 0; i < model_.rows.size(); ++i) {
            cards_[i]->setBounds(juce::Rectangle<float>(f(x), f(v.rowY(i)), f(v.contentWidth), f(v.rowHeight)).toNearestInt().expanded(m));
            cards_[i]->placeFace(std::nullopt, 0, nullptr);
        }
        return;
    }
    const auto& h = model_.horizontal;
    rail_->setVisible(true);
    const int contentHeight = static_cast<int>(std::ceil(area.getHeight())) - (h.scrolls ? viewport_->getScrollBarThickness() : 0);
    if (h.keepsRailFixed) {
        rail_->setBounds(juce::Rectangle<float>(area.getX(), area.getY(), f(h.railWidth), f(contentHeight)).toNearestInt());
        if (rail_->getParentComponent() != this) addAndMakeVisible(*rail_);
        viewport_->setBounds(juce::Rectangle<float>(area.getX() + f(h.railWidth + h.gap), area.getY(), f(h.viewportWidth), area.getHeight())
                                 .toNearestInt());
    } else {
        viewport_->setBounds(area.toNearestInt());
        if (rail_->getParentComponent() != &content_) content_.addAndMakeVisible(*rail_);
        rail_->setBounds(0, 0, static_cast<int>(std::ceil(h.railWidth)), contentHeight);
    }
    viewport_->setScrollBarsShown(false, h.scrolls, false, h.scrolls);
    content_.setSize(static_cast<int>(std::ceil(h.contentWidth)), contentHeight);
    // A card's face stands clear of its border and glow and of its left neighbour's glow, which
    // reaches past the gap and is painted before it (the right neighbour's glow is painted after).
    const int leftInset = std::max(3, m + 2 - static_cast<int>(std::floor(h.gap)));
    const int rightInset = 3;
    const int corner = static_cast<int>(std::ceil(MultiChannelMonitorModel::cardCorner)) + 2;
    for (std::size_t i = 0; i < model_.columns.size(); ++i) {
        cards_[i]->setBounds(
            juce::Rectangle<float>(f(h.columnX(i)), 0.0f, f(h.channelWidth), f(contentHeight)).toNearestInt().expanded(m));
        const auto face = juce::Rectangle<int>::leftTopRightBottom(leftInset, corner, static_cast<int>(std::floor(h.channelWidth)) - rightInset,
                                                                   contentHeight - corner);
        // The left neighbour, or the rail beside the first, paints before the card into the strip they share.
        const int left = cards_[i]->getX();
        const int sharedRight = i > 0 ? cards_[i - 1]->getRight() : rail_->getParentComponent() == &content_ ? rail_->getRight() : left;
        cards_[i]->placeFace(surrounding_ && face.getWidth() > 8 && face.getHeight() > 8 ? std::optional(face) : std::nullopt,
                             std::max(0, sharedRight - left), i > 0 ? cards_[i - 1].get() : nullptr);
    }
}

void MultiChannelMonitorView::paint(juce::Graphics& g) {
    // The gradient within the rounded outline costs more than everything else together: it is drawn
    // once per size as an image and copied where the clip needs it.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Each card's face (or frame area) copies the backdrop with the card over it: the backdrop is not
    // copied there first. Around the faces it is copied piece by piece, each piece with the clip narrowed to it
    // (a clip with the faces cut out of it costs JUCE more than the copying).
    const auto& background = backgroundForCopying(scale);
    juce::RectangleList<int> around(getLocalBounds());
    const auto shown = getLocalArea(viewport_.get(), viewport_->getLocalBounds());
    for (const auto& card : cards_) {
        if (const auto opaque = card->isVisible() ? card->opaqueArea() : std::nullopt) {
            around.subtract(getLocalArea(card.get(), *opaque).getIntersection(shown));
        }
    }
    for (const auto& piece : around) {
        if (!g.clipRegionIntersects(piece)) continue;
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(piece);
        const auto pixels = (piece.toFloat() * scale).getSmallestIntegerContainer().getIntersection(background.getBounds());
        const auto piecePicture = background.getClippedImage(pixels);
        if (surrounding_) {
            copyOpaqueImageWithinClip(g, piecePicture, scale, pixels.getPosition().toFloat() / scale);
        } else {
            drawImageWithinClip(g, piecePicture, scale, pixels.getPosition().toFloat() / scale);
        }
    }
    model_.title.paint(g);
}

const juce::Image& MultiChannelMonitorView::backgroundAt(float scale) {
    const auto size = juce::Point<int>(juce::roundToInt(getWidth() * scale), juce::roundToInt(getHeight() * scale));
    if (background_.isValid() && background_.getWidth() == std::max(size.x, 1) && background_.getHeight() == std::max(size.y, 1) &&
        backgroundScale_ == scale) {
        return background_;
    }
    ++backgroundGeneration_;
    backgroundScale_ = scale;
    backgroundCopy_ = {};
    background_ = juce::Image(surrounding_ ? juce::Image::RGB : juce::Image::ARGB, std::max(size.x, 1), std::max(size.y, 1), true);
    juce::Graphics image(background_);
    if (surrounding_) image.fillAll(*surrounding_);
    image.addTransform(juce::AffineTransform::scale(scale));
    image.setGradientFill(juce::ColourGradient(MIDIPalette::dark095(), 0.0f, 0.0f, MIDIPalette::dark056(), f(getWidth()), f(getHeight()), false));
    image.fillRoundedRectangle(getLocalBounds().toFloat(), f(model_.cornerRadius));
    return background_;
}

const juce::Image& MultiChannelMonitorView::backgroundForCopying(float scale) {
    const auto& background = backgroundAt(scale);
    if (!surrounding_) return background;
    if (!backgroundCopy_.isValid()) backgroundCopy_ = opaqueImageForCopying(background);
    return backgroundCopy_;
}

void MultiChannelMonitorView::paintOverChildren(juce::Graphics& g) {
    // The outline lies along the edges and in the corners: a repaint inside the panel leaves it be
    // (JUCE would trace the whole outline for it).
    const auto bounds = getLocalBounds();
    const int corner = static_cast<int>(std::ceil(model_.cornerRadius)) + 2;
    const bool reachesOutline = g.clipRegionIntersects(bounds.withHeight(2)) || g.clipRegionIntersects(bounds.withTop(bounds.getBottom() - 2)) ||
                                g.clipRegionIntersects(bounds.withWidth(2)) || g.clipRegionIntersects(bounds.withLeft(bounds.getRight() - 2)) ||
                                g.clipRegionIntersects(bounds.withSize(corner, corner)) ||
                                g.clipRegionIntersects(bounds.withLeft(bounds.getRight() - corner).withHeight(corner)) ||
                                g.clipRegionIntersects(bounds.withTop(bounds.getBottom() - corner).withWidth(corner)) ||
                                g.clipRegionIntersects(bounds.withLeft(bounds.getRight() - corner).withTop(bounds.getBottom() - corner));
    if (!reachesOutline) return;
    // Where the panel stands at whole pixels of its target, one to one, the outline is drawn once
    // per size, and its pieces along the edges and in the corners (all it reaches) are blended
    // where the clip meets them: JUCE would trace the whole outline for each repaint that reaches it.
    if (!wholePixelOrigin(g)) {
        g.setColour(MIDIPalette::white13());
        g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), f(model_.cornerRadius), 1.0f);
        return;
    }
    const auto size = juce::Point<int>(getWidth(), getHeight());
    if (outlineSize_ != size || outlineCorner_ != model_.cornerRadius) {
        outlineSize_ = size;
        outlineCorner_ = model_.cornerRadius;
        outline_.clear();
        if (size.x > 0 && size.y > 0) {
            juce::Image whole(juce::Image::ARGB, size.x, size.y, true);
            {
                juce::Graphics image(whole);
                image.setColour(MIDIPalette::white13());
                image.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), f(model_.cornerRadius), 1.0f);
            }
            // Beyond these the picture is clear: nothing to blend.
            const int edge = std::min({2, size.x, size.y});
            const int c = std::min({static_cast<int>(std::ceil(model_.cornerRadius)) + 2, size.x / 2, size.y / 2});
            const juce::Rectangle<int> pieces[] = {{0, 0, c, c}, {size.x - c, 0, c, c}, {0, size.y - c, c, c}, {size.x - c, size.y - c, c, c},
                                                   {c, 0, size.x - 2 * c, edge}, {c, size.y - edge, size.x - 2 * c, edge},
                                                   {0, c, edge, size.y - 2 * c}, {size.x - edge, c, edge, size.y - 2 * c}};
            for (const auto& piece : pieces) {
                if (piece.isEmpty()) continue;
                outline_.push_back({whole.getClippedImage(piece).createCopy(), piece.getPosition()});
            }
        }
    }
    for (const auto& [image, at] : outline_) drawImageAtWithinClip(g, image, at);
}

} // namespace torvane

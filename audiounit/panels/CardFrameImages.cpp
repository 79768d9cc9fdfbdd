#include "audiounit/panels/CardFrameImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "audiounit/panels/BandedImage.h"

namespace torvane {
namespace {

int physical(float units, float scale) { return static_cast<int>(std::ceil(units * scale)); }

constexpr int stripRows = 256;

// The bounding boxes of the drawn pixels of `image` within each range of columns: a frame's top is
// drawn across the card only in its first rows, in its corners further down.
std::vector<std::pair<juce::Image, juce::Point<int>>> drawnParts(const juce::Image& image, std::initializer_list<std::pair<int, int>> columns) {
    std::vector<std::pair<juce::Image, juce::Point<int>>> parts;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (const auto& [from, to] : columns) {
        int left = to, right = from - 1, top = image.getHeight(), bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = from; x < to; ++x) {
                if (data.getPixelColour(x, y).getAlpha() == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < left) continue;
        const auto box = juce::Rectangle<int>::leftTopRightBottom(left, top, right + 1, bottom + 1);
        parts.emplace_back(image.getClippedImage(box), box.getPosition());
    }
    return parts;
}

// The columns of `row` in [from, to) that are drawn at all, repeated `rows` times downwards.
std::optional<std::pair<juce::Image, int>> strip(const juce::Image& row, int from, int to, int rows) {
    const juce::Image::BitmapData source(row, juce::Image::BitmapData::readOnly);
    int first = to, last = from - 1;
    for (int x = from; x < to; ++x) {
        if (source.getPixelColour(x, 0).getAlpha() != 0) {
            first = std::min(first, x);
            last = x;
        }
    }
    if (last < first) return std::nullopt;
    juce::Image image(juce::Image::ARGB, last - first + 1, rows, false);
    const juce::Image::BitmapData target(image, juce::Image::BitmapData::writeOnly);
    const auto bytes = static_cast<std::size_t>((last - first + 1) * source.pixelStride);
    for (int y = 0; y < rows; ++y) std::memcpy(target.getLinePointer(y), source.getPixelPointer(first, 0), bytes);
    return std::pair(image, first);
}

} // namespace

void CardFrameImages::paintGlow(juce::Graphics& g, juce::Rectangle<float> card, float cornerRadius, const MonitorCardStyle& style, float margin) {
    const auto colour = style.glow.withMultipliedAlpha(style.opacity);
    if (style.glowRadius <= 0.0f || colour.getAlpha() == 0) return;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const Key key{Layer::glow, card.getWidth(), card.getHeight(), colour, style.glowRadius, cornerRadius, margin, scale};
    paint(g, card, key, [&](juce::Graphics& image, juce::Rectangle<float> shortCard) {
        paintCardGlow(image, shortCard, cornerRadius, colour, style.glowRadius);
    });
}

void CardFrameImages::paintBorder(juce::Graphics& g, juce::Rectangle<float> card, float cornerRadius, const MonitorCardStyle& style,
                                  float margin) {
    const auto colour = style.border.withMultipliedAlpha(style.opacity);
    if (style.borderWidth <= 0.0f || colour.getAlpha() == 0) return;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const Key key{Layer::border, card.getWidth(), card.getHeight(), colour, style.borderWidth, cornerRadius, margin, scale};
    paint(g, card, key, [&](juce::Graphics& image, juce::Rectangle<float> shortCard) {
        image.setColour(colour);
        image.drawRoundedRectangle(shortCard.reduced(style.borderWidth / 2.0f), cornerRadius, style.borderWidth);
    });
}

void CardFrameImages::paint(juce::Graphics& g, juce::Rectangle<float> card, const Key& key, const Painter& painter) {
    const auto& p = pictures(key, painter);
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    // From here on in physical pixels, from the component's origin.
    g.addTransform(juce::AffineTransform::scale(1.0f / key.scale).translated(card.getX() - key.margin, card.getY() - key.margin));
    // Each piece is drawn only where the clip meets it, cut to it: JUCE sets up a draw over the whole
    // piece it is given, a strip as tall as the card for a repaint of one row.
    const auto clip = g.getClipBounds();
    const auto draw = [&g](const juce::Image& image, int x, int y, int rows) {
        drawImageAtWithinClip(g, rows < image.getHeight() ? image.getClippedImage({0, 0, image.getWidth(), rows}) : image, {x, y});
    };
    for (const auto& part : p.top) draw(part.image, part.at.x, part.at.y, part.image.getHeight());
    if (p.sides.empty() && p.bottom.empty()) return;
    const int end = p.fullHeight - p.zone;
    for (const auto& side : p.sides) {
        const int rows = side.image.getHeight();
        const int first = std::max(p.zone, p.zone + (clip.getY() - p.zone) / rows * rows);
        for (int y = first; y < std::min(end, clip.getBottom()); y += rows) draw(side.image, side.x, y, std::min(rows, end - y));
    }
    for (const auto& part : p.bottom) draw(part.image, part.at.x, end + part.at.y, part.image.getHeight());
}

const CardFrameImages::Pictures& CardFrameImages::pictures(const Key& key, const Painter& painter) {
    ++uses_;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first == key) {
            it->second.lastUse = uses_;
            return it->second;
        }
    }
    if (entries_.size() >= capacity) {
        entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; }));
    }
    const float s = key.scale;
    Pictures p;
    const int width = std::max(1, physical(key.width + 2.0f * key.margin, s));
    p.fullHeight = std::max(1, physical(key.height + 2.0f * key.margin, s));
    // The corners end `cornerRadius` into the card; past them, with room for the strokes' widths and
    // their antialiased edges, the sides run straight.
    const int zone = physical(key.margin + key.cornerRadius + key.thickness + 3.0f, s) + 1;
    int rows = 2 * zone + 1;
    int cut = p.fullHeight - rows;  // physical rows the short card lacks
    if (cut <= 0) {
        rows = p.fullHeight;
        cut = 0;
    }
    juce::Image image(juce::Image::ARGB, width, rows, true);
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::translation(key.margin, key.margin).scaled(s));
        painter(g, {0.0f, 0.0f, key.width, key.height - static_cast<float>(cut) / s});
    }
    ++drawn_;
    // The corners, as wide as the zone is tall, and the run between them.
    const int corner = std::min(zone, width / 2);
    const auto columns = {std::pair(0, corner), std::pair(corner, width - corner), std::pair(width - corner, width)};
    const auto parts = [&](const juce::Image& zoneImage) {
        std::vector<Part> found;
        for (auto& [part, at] : drawnParts(zoneImage, columns)) found.push_back({part, at});
        return found;
    };
    if (cut == 0) {
        p.zone = rows;
        p.top = parts(image);
    } else {
        p.zone = zone;
        p.top = parts(image.getClippedImage({0, 0, width, zone}));
        p.bottom = parts(image.getClippedImage({0, zone + 1, width, zone}));
        const auto row = image.getClippedImage({0, zone, width, 1});
        const int rowsOfStrip = std::min(stripRows, cut + 1);
        for (const auto& [from, to] : {std::pair(0, width / 2), std::pair(width / 2, width)}) {
            if (auto side = strip(row, from, to, rowsOfStrip)) p.sides.push_back({side->first, side->second});
        }
    }
    p.lastUse = uses_;
    entries_.emplace_back(key, std::move(p));
    return entries_.back().second;
}

} // namespace torvane

#include "audiounit/panels/CardFrameImages.h"

#include <algorithm>
#include <cmath>

namespace torvane {
namespace {

int physical(float units, float scale) { return static_cast<int>(std::ceil(units * scale)); }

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
    g.drawImageAt(p.top, 0, 0);
    if (!p.row.isValid()) return;
    const int top = p.top.getHeight();
    const int middle = p.fullHeight - top - p.bottom.getHeight();
    const int width = p.row.getWidth();
    g.setFillType(juce::FillType(p.row, juce::AffineTransform::translation(0.0f, static_cast<float>(top))));
    if (2 * p.sideWidth >= width) {
        g.fillRect(0, top, width, middle);
    } else {
        g.fillRect(0, top, p.sideWidth, middle);
        g.fillRect(width - p.sideWidth, top, p.sideWidth, middle);
    }
    g.drawImageAt(p.bottom, 0, p.fullHeight - p.bottom.getHeight());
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
    p.sideWidth = physical(key.margin + key.thickness + 3.0f, s);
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
    if (cut == 0) {
        p.top = image;
    } else {
        p.top = image.getClippedImage({0, 0, width, zone});
        p.row = image.getClippedImage({0, zone, width, 1});
        p.bottom = image.getClippedImage({0, zone + 1, width, zone});
    }
    p.lastUse = uses_;
    entries_.emplace_back(key, std::move(p));
    return entries_.back().second;
}

} // namespace torvane

#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <juce_graphics/juce_graphics.h>

namespace torvane {

// A typeface drawn from a font file held in memory, through FreeType, glyph by glyph as text
// needs them. Unlike juce::Typeface::createSystemTypefaceFor it does not make JUCE scan the
// system's font folders, which costs far more than loading the face itself.
// Like every JUCE typeface it is used from one thread at a time (the message thread).
class EmbeddedTypeface final : public juce::CustomTypeface {
public:
    // Nothing when FreeType cannot read the data as a font. The data is copied.
    static juce::Typeface::Ptr create(std::span<const std::uint8_t> data);

    ~EmbeddedTypeface() override;

protected:
    bool loadGlyphIfPossible(juce::juce_wchar character) override;

private:
    struct Face;
    explicit EmbeddedTypeface(std::unique_ptr<Face> face);

    std::unique_ptr<Face> face_;
};

} // namespace torvane

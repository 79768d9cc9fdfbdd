/*
 * Makes a JUCE typeface from a font file in memory, with FreeType reading the outlines. Creation
 * copies the bytes, opens the face, checks that it is usable and works out one scale from font
 * units to JUCE's unit. Glyphs are then converted singly as they are asked for: FreeType walks the
 * outline, the callbacks build a path, and the path is stored with its advance at that same scale.
 */
#include "ui/EmbeddedTypeface.h"

#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace torvane {

struct EmbeddedTypeface::Face {
    std::vector<std::uint8_t> data;  // FreeType reads the file from here for the face's lifetime
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float unitsToHeight = 1.0f;  // font units to JUCE's unit: ascent plus descent is 1

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    // The face goes before the library, because FT_Done_FreeType also destroys the faces still
    // open in it. The bytes outlast both, as members are destroyed after this body.
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

namespace {

// Turns a glyph outline in font units into a path in JUCE's unit, y pointing down.
struct OutlineToPath {
    juce::Path& path;
    float scale;
    bool open = false;

    juce::Point<float> point(const FT_Vector* v) const {
        return {static_cast<float>(v->x) * scale, -static_cast<float>(v->y) * scale};
    }

    static OutlineToPath& self(void* user) { return *static_cast<OutlineToPath*>(user); }

    static int moveTo(const FT_Vector* to, void* user) {
        auto& s = self(user);
        // FreeType reports the start of a contour but not its end, so each new start closes the
        // one before.
        if (s.open) {
            s.path.closeSubPath();
        }
        s.path.startNewSubPath(s.point(to));
        s.open = true;
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user) {
        auto& s = self(user);
        s.path.lineTo(s.point(to));
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        auto& s = self(user);
        s.path.quadraticTo(s.point(control), s.point(to));
        return 0;
    }
    static int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
        auto& s = self(user);
        s.path.cubicTo(s.point(control1), s.point(control2), s.point(to));
        return 0;
    }
};

} // namespace

juce::Typeface::Ptr EmbeddedTypeface::create(std::span<const std::uint8_t> data) {
    auto face = std::make_unique<Face>();
    // Copied before the face is opened, so the caller's bytes need not outlive this call.
    face->data.assign(data.begin(), data.end());
    if (FT_Init_FreeType(&face->library) != 0) {
        face->library = nullptr;
        return nullptr;
    }
    if (FT_New_Memory_Face(face->library, face->data.data(), static_cast<FT_Long>(face->data.size()), 0,
                           &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    const FT_Face ft = face->face;
    // The descender is normally negative, so subtracting it adds the depth below the baseline:
    // 1900 and -500 give 2400 units, a scale of 1/2400 and an ascent of about 0.79.
    const auto lineUnits = static_cast<float>(ft->ascender - ft->descender);
    if (!FT_IS_SCALABLE(ft) || lineUnits <= 0.0f || FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0) {
        return nullptr;
    }
    face->unitsToHeight = 1.0f / lineUnits;
    const juce::String family = ft->family_name != nullptr ? ft->family_name : "";
    const juce::String style = ft->style_name != nullptr ? ft->style_name : "";
    const float ascent = static_cast<float>(ft->ascender) * face->unitsToHeight;

    juce::Typeface::Ptr typeface(new EmbeddedTypeface(std::move(face)));
    static_cast<EmbeddedTypeface&>(*typeface).setCharacteristics(family, style, ascent, L' ');
    return typeface;
}

EmbeddedTypeface::EmbeddedTypeface(std::unique_ptr<Face> face) : face_(std::move(face)) {}

EmbeddedTypeface::~EmbeddedTypeface() = default;

bool EmbeddedTypeface::loadGlyphIfPossible(juce::juce_wchar character) {
    const FT_Face ft = face_->face;
    const FT_UInt glyphIndex = FT_Get_Char_Index(ft, static_cast<FT_ULong>(character));
    if (glyphIndex == 0) {
        return false;  // not in the face: JUCE draws it with its fallback typeface
    }
    // Unscaled loading gives points and metrics in font units, which is what unitsToHeight
    // expects; no pixel size is ever set on the face.
    constexpr FT_Int32 unscaledOutline =
        FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM;
    if (FT_Load_Glyph(ft, glyphIndex, unscaledOutline) != 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }

    juce::Path path;
    OutlineToPath converter{path, face_->unitsToHeight};
    const FT_Outline_Funcs funcs{&OutlineToPath::moveTo, &OutlineToPath::lineTo, &OutlineToPath::conicTo,
                                 &OutlineToPath::cubicTo, 0, 0};
    if (FT_Outline_Decompose(&ft->glyph->outline, &funcs, &converter) != 0) {
        return false;
    }
    // No further start follows the last contour, so it is closed here. A glyph without contours,
    // such as a space, keeps an empty path and still gets its advance.
    if (converter.open) {
        path.closeSubPath();
    }
    addGlyph(character, path, static_cast<float>(ft->glyph->metrics.horiAdvance) * face_->unitsToHeight);
    return true;
}

} // namespace torvane

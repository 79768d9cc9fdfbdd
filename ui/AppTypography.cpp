/*
 * Checks the three bundled font files, turns them into typefaces and hands out fonts at point
 * sizes. registerFontResources runs in two passes, first FreeType validation of every file, then
 * creation of the JUCE typefaces, and a failure in either yields a result that is not available.
 * registration() runs it once and keeps the result, which the two-argument font() uses to fill a
 * per-thread cache. When the result is not available, font() falls back to the system's sans-serif
 * face, so callers need no error path of their own.
 */
#include "ui/AppTypography.h"

#include "model/RawValueLookup.h"
#include "ui/EmbeddedTypeface.h"

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace torvane::AppTypography {
namespace {

constexpr std::string_view missingResourceText = "Missing bundled font resource: ";
constexpr std::string_view invalidResourceText = "Invalid bundled font resource: ";
constexpr std::string_view unresolvedFontText = "Could not resolve bundled font: ";

// Line height per em of a typical sans-serif face, for the system font of the fallback, whose
// metrics JUCE does not expose.
constexpr float fallbackHeightPerPoint = 1.2f;

std::atomic<int> registrationsMade{0};

// What validation learnt of one face file.
struct ValidatedFace {
    Face face;
    std::span<const std::uint8_t> data;
    std::string family;
    std::string style;
    float heightPerPoint = 1.0f;
};

// FT_Done_FreeType destroys the faces still open, so each face must be closed before this goes out
// of scope. A failed start leaves library null, which validate turns into a failure.
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
        }
    }
    ~FreeTypeLibrary() {
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::string fileName(Face face) { return std::string(rawValue(face)) + "." + std::string(resourceType); }

// Opens the file as a font and checks its PostScript name; nothing when either fails.
std::optional<ValidatedFace> validate(const FreeTypeLibrary& freeType, Face face,
                                      std::span<const std::uint8_t> data) {
    if (freeType.library == nullptr) {
        return std::nullopt;
    }
    FT_Face opened = nullptr;
    // FreeType does not copy the bytes, so data must outlive the opened face, which is closed when
    // this function returns.
    if (FT_New_Memory_Face(freeType.library, data.data(), static_cast<FT_Long>(data.size()), 0, &opened) != 0) {
        return std::nullopt;
    }
    const std::unique_ptr<FT_FaceRec_, FaceCloser> owned(opened);
    const char* postScriptName = FT_Get_Postscript_Name(opened);
    if (postScriptName == nullptr || std::string_view(postScriptName) != rawValue(face) ||
        opened->units_per_EM == 0) {
        return std::nullopt;
    }
    // The names are copied because the face that owns them is closed on return. FreeType's
    // descender is normally negative, so the subtraction adds its depth: 1900 and -500 in an em of
    // 2000 give 2400 / 2000 = 1.2.
    return ValidatedFace{
        .face = face,
        .data = data,
        .family = opened->family_name != nullptr ? opened->family_name : "",
        .style = opened->style_name != nullptr ? opened->style_name : "",
        .heightPerPoint = static_cast<float>(opened->ascender - opened->descender) /
                          static_cast<float>(opened->units_per_EM),
    };
}

Registration failed(std::string reason) {
    Registration result;
    result.failureReason = std::move(reason);
    return result;
}

juce::Font systemFont(float size, FontWeight weight) {
    // The fallback has only plain and bold, so semibold and anything heavier becomes bold.
    juce::Font font(juce::Font::getDefaultSansSerifFontName(), size * fallbackHeightPerPoint,
                    weight >= FontWeight::semibold ? juce::Font::bold : juce::Font::plain);
    return font;
}

} // namespace

std::string_view rawValue(Face face) {
    switch (face) {
    case Face::regular: return "Inter-Regular";
    case Face::medium: return "Inter-Medium";
    case Face::semibold: return "Inter-SemiBold";
    }
    return "Inter-Regular";
}

std::optional<Face> faceFromRawValue(std::string_view raw) { return caseWithRawValue(allFaces, raw); }

Registration registerFontResources(const FontResources& resources) {
    const FreeTypeLibrary freeType;
    std::vector<ValidatedFace> validated;
    for (Face face : allFaces) {
        const auto data = resources.find(rawValue(face), resourceType);
        if (!data) {
            return failed(std::string(missingResourceText) + fileName(face));
        }
        auto checked = validate(freeType, face, *data);
        if (!checked) {
            return failed(std::string(invalidResourceText) + fileName(face));
        }
        validated.push_back(std::move(*checked));
    }

    // A typeface made from memory lives with the fonts that use it rather than in a process-wide
    // table; the process's registration record holds the three for the life of the process.
    Registration result;
    for (const ValidatedFace& face : validated) {
        juce::Typeface::Ptr typeface = EmbeddedTypeface::create(face.data);
        // JUCE must report the same family and style that FreeType read from the same bytes. On a
        // mismatch the partly filled result is dropped along with the typefaces it holds.
        if (typeface == nullptr || typeface->getName().toStdString() != face.family ||
            typeface->getStyle().toStdString() != face.style) {
            return failed(std::string(unresolvedFontText) + std::string(rawValue(face.face)));
        }
        const std::string name(rawValue(face.face));
        result.postScriptNames[face.face] = name;
        result.registeredFaces[face.face] = RegisteredFace{typeface, name, face.heightPerPoint};
    }
    result.available = true;
    return result;
}

const Registration& registration() {
    // A function-local static is initialised by one thread while others wait, which keeps the
    // counter at 1. A failed result is kept as well, so registration is not tried again.
    static const Registration processRegistration = [] {
        registrationsMade.fetch_add(1);
        return registerFontResources(embeddedFontResources());
    }();
    return processRegistration;
}

int processRegistrationCount() { return registrationsMade.load(); }

Face faceFor(FontWeight weight) {
    switch (weight) {
    case FontWeight::regular: return Face::regular;
    case FontWeight::medium: return Face::medium;
    default: return Face::semibold;
    }
}

TabularFont font(float size, FontWeight weight) {
    // Views ask for the same few sizes on every rebuild; measuring a face's digit cells each time
    // would cost more than the rest of a view's model. A few hundred sizes at most are in use.
    struct Key {
        float size;
        FontWeight weight;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<float>{}(key.size) * 31u + static_cast<std::size_t>(key.weight);
        }
    };
    // Each thread fills its own map, so lookups need no lock.
    thread_local std::unordered_map<Key, TabularFont, KeyHash> made;
    if (const auto found = made.find({size, weight}); found != made.end()) return found->second;
    // Callers hold copies rather than references into the map, so emptying it leaves their fonts
    // intact.
    if (made.size() >= 512) made.clear();
    return made.emplace(Key{size, weight}, font(size, weight, registration())).first->second;
}

TabularFont font(float size, FontWeight weight, const Registration& registration) {
    if (!registration.available) {
        return TabularFont(systemFont(size, weight));
    }
    // at() finds the face for every weight, because registerFontResources sets available only
    // after all three were stored.
    const RegisteredFace& face = registration.registeredFaces.at(faceFor(weight));
    // A JUCE font height spans ascent plus descent, so points are scaled by the face's ratio: at
    // 1.2 per point, 10 points become a height of 12.
    return TabularFont(juce::Font(face.typeface).withHeight(size * face.heightPerPoint));
}

} // namespace torvane::AppTypography

/*
 * Checks how the bundled font faces are found, registered and turned into fonts of a given size
 * and weight. Registration asks a FontResources for one face after another and ends with all of
 * them or with none and a reason. A font then takes the registered face for its weight, or the
 * system font if registration failed. Some tests use the registration shared by the process;
 * others build their own from FakeResources and pass it along, so that a failure does not touch
 * the shared one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ui/AppTypography.h"

namespace torvane {
namespace {

using AppTypography::Face;

// Font files by name, recording which were asked for.
class FakeResources final : public FontResources {
public:
    // Keyed by full file name, such as Inter-Medium.otf. Lookups hand out views into these
    // vectors, so an entry must not change while a view of it is in use.
    std::map<std::string, std::vector<std::uint8_t>> files;
    // Mutable because find() is const. The order matters: the failure test compares the whole
    // list.
    mutable std::vector<std::string> lookups;

    std::optional<std::span<const std::uint8_t>> find(std::string_view name, std::string_view type) const override {
        const std::string fileName = std::string(name) + "." + std::string(type);
        lookups.push_back(fileName);
        const auto found = files.find(fileName);
        if (found == files.end()) {
            return std::nullopt;
        }
        // An empty file yields an empty span, not nullopt. That keeps a missing file and an
        // invalid one apart, which have different failure reasons.
        return std::span<const std::uint8_t>(found->second);
    }
};

// Copies the bytes so that a test can damage them. A missing face is recorded with ADD_FAILURE
// because the ASSERT macros cannot be used in a function that returns a value; the caller then
// gets an empty vector.
std::vector<std::uint8_t> embedded(Face face) {
    const auto data = embeddedFontResources().find(AppTypography::rawValue(face), "otf");
    if (!data) {
        ADD_FAILURE() << "no embedded " << AppTypography::rawValue(face);
        return {};
    }
    return {data->begin(), data->end()};
}

FakeResources allEmbedded() {
    FakeResources resources;
    for (Face face : AppTypography::allFaces) {
        resources.files[std::string(AppTypography::rawValue(face)) + ".otf"] = embedded(face);
    }
    return resources;
}

TEST(AppTypography, FaceRawValues) {
    EXPECT_EQ(AppTypography::rawValue(Face::regular), "Inter-Regular");
    EXPECT_EQ(AppTypography::rawValue(Face::medium), "Inter-Medium");
    EXPECT_EQ(AppTypography::rawValue(Face::semibold), "Inter-SemiBold");
    EXPECT_EQ(AppTypography::faceFromRawValue("Inter-Medium"), Face::medium);
    // The lookup is case-sensitive and gives nullopt for names it does not know.
    EXPECT_EQ(AppTypography::faceFromRawValue("inter-medium"), std::nullopt);
    EXPECT_EQ(AppTypography::faceFromRawValue("Inter-Bold"), std::nullopt);
}

TEST(AppTypography, RegistersTheEmbeddedFaces) {
    const auto registration = AppTypography::registerFontResources(embeddedFontResources());
    // Must stop the test here: after a failure both maps are empty and the at() calls below would
    // throw.
    ASSERT_TRUE(registration.available) << registration.failureReason.value_or("");
    EXPECT_EQ(registration.failureReason, std::nullopt);
    for (Face face : AppTypography::allFaces) {
        SCOPED_TRACE(std::string(AppTypography::rawValue(face)));
        // The PostScript name tells the faces apart; the family name checked below is Inter for
        // all three.
        EXPECT_EQ(registration.postScriptNames.at(face), AppTypography::rawValue(face));
        const auto& registered = registration.registeredFaces.at(face);
        ASSERT_NE(registered.typeface, nullptr);
        EXPECT_EQ(registered.typeface->getName(), "Inter");
        // Inter's line (ascent plus descent) is about 1.21 em.
        EXPECT_NEAR(registered.heightPerPoint, 1.21f, 0.02f);
    }
}

TEST(AppTypography, RegistersOnceForManyCalls) {
    // First use from several threads at once; fonts themselves are made on one thread only.
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes its own element without a lock and
    // nothing is reallocated. The elements are read only after the joins.
    std::vector<const AppTypography::Registration*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &AppTypography::registration(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < 20; ++i) {
        // Twenty sizes from 8 to 27, with the weight running through all nine values more than
        // twice; none of these calls may register again.
        AppTypography::font(8.0f + static_cast<float>(i), static_cast<FontWeight>(i % 9));
    }

    // Counts the shared registration only. When the tests run in one process, the direct calls to
    // registerFontResources by other tests must not raise it.
    EXPECT_EQ(AppTypography::processRegistrationCount(), 1);
    EXPECT_TRUE(AppTypography::registration().available);
    for (const auto* registration : seen) {
        // The same address, not merely equal contents: every thread saw the one shared object.
        EXPECT_EQ(registration, &AppTypography::registration());
    }
}

TEST(AppTypography, FailuresNameTheFirstFaceThatFails) {
    const std::vector<std::uint8_t> notAFont(4096, 0x42);
    // Each case damages one file of a full set. The lookups show that faces are tried in order and
    // that the search ends at the first failure: with medium missing, semibold is never asked for.
    // A sound font under the wrong name also counts as invalid, so the name inside the file has to
    // be compared.
    const struct {
        const char* what;
        std::function<void(FakeResources&)> damage;
        const char* reason;
        std::vector<std::string> lookups;
    } cases[] = {
        {"medium missing", [](FakeResources& r) { r.files.erase("Inter-Medium.otf"); },
         "Missing bundled font resource: Inter-Medium.otf", {"Inter-Regular.otf", "Inter-Medium.otf"}},
        {"regular is another face", [](FakeResources& r) { r.files["Inter-Regular.otf"] = r.files["Inter-Medium.otf"]; },
         "Invalid bundled font resource: Inter-Regular.otf", {"Inter-Regular.otf"}},
        {"semibold is no font", [&](FakeResources& r) { r.files["Inter-SemiBold.otf"] = notAFont; },
         "Invalid bundled font resource: Inter-SemiBold.otf",
         {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf"}},
        {"semibold is empty", [](FakeResources& r) { r.files["Inter-SemiBold.otf"].clear(); },
         "Invalid bundled font resource: Inter-SemiBold.otf",
         {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each case, so neither the damage nor the recorded lookups carry over.
        FakeResources resources = allEmbedded();
        c.damage(resources);
        const auto registration = AppTypography::registerFontResources(resources);
        EXPECT_FALSE(registration.available);
        EXPECT_EQ(registration.failureReason, c.reason);
        // No partial result: even when semibold fails after two good faces, nothing is kept of
        // those two.
        EXPECT_TRUE(registration.postScriptNames.empty());
        EXPECT_TRUE(registration.registeredFaces.empty());
        EXPECT_EQ(resources.lookups, c.lookups);
    }
}

TEST(AppTypography, FailedRegistrationFallsBackToTheSystemFont) {
    FakeResources resources = allEmbedded();
    resources.files.erase("Inter-Medium.otf");
    const auto failed = AppTypography::registerFontResources(resources);
    ASSERT_FALSE(failed.available);

    const auto medium = AppTypography::font(13.0f, FontWeight::medium, failed);
    EXPECT_EQ(medium.font().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FALSE(medium.font().isBold());
    // The system font has a fixed line height of 1.2 times the size, here 15.6, in place of the
    // ratio measured for a registered face.
    EXPECT_FLOAT_EQ(medium.height(), 13.0f * 1.2f);
    EXPECT_GT(medium.digitCellWidth(), 0.0f);
    // Digits take equal cells in the fallback font too, so numbers do not shift when their digits
    // change.
    EXPECT_EQ(medium.stringWidth("1111"), medium.stringWidth("0000"));

    // The caller's own weight, not the mapped face.
    EXPECT_TRUE(AppTypography::font(13.0f, FontWeight::bold, failed).font().isBold());
    // Light maps to the semibold face, so deciding by the face would wrongly make this font bold.
    EXPECT_FALSE(AppTypography::font(13.0f, FontWeight::light, failed).font().isBold());
}

// Only regular and medium have a face of their own. The other weights, the thin ones included,
// take semibold.
TEST(AppTypography, WeightPicksTheFace) {
    const std::pair<FontWeight, Face> cases[] = {
        {FontWeight::ultraLight, Face::semibold}, {FontWeight::thin, Face::semibold},
        {FontWeight::light, Face::semibold},      {FontWeight::regular, Face::regular},
        {FontWeight::medium, Face::medium},       {FontWeight::semibold, Face::semibold},
        {FontWeight::bold, Face::semibold},       {FontWeight::heavy, Face::semibold},
        {FontWeight::black, Face::semibold},
    };
    const auto& registration = AppTypography::registration();
    ASSERT_TRUE(registration.available);
    for (const auto& [weight, face] : cases) {
        SCOPED_TRACE(static_cast<int>(weight));
        EXPECT_EQ(AppTypography::faceFor(weight), face);
        const auto& registered = registration.registeredFaces.at(face);
        const auto font = AppTypography::font(17.0f, weight);
        // Compared by pointer: fonts share the registered typeface and do not load another.
        EXPECT_EQ(font.font().getTypefacePtr(), registered.typeface);
        // The given size is in points, while JUCE heights cover ascent plus descent; at about 1.21
        // per point, 17 becomes roughly 20.6.
        EXPECT_FLOAT_EQ(font.height(), 17.0f * registered.heightPerPoint);
    }
}

TEST(AppTypography, DigitsTakeCellsOfTheWidestDigit) {
    for (FontWeight weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold}) {
        SCOPED_TRACE(static_cast<int>(weight));
        const auto font = AppTypography::font(13.0f, weight);
        // Without the cells a 1 is narrower than a 0 in Inter.
        ASSERT_LT(font.font().getStringWidthFloat("1111"), font.font().getStringWidthFloat("0000"));

        EXPECT_FLOAT_EQ(font.stringWidth("1111"), font.stringWidth("0000"));
        EXPECT_FLOAT_EQ(font.stringWidth("0000"), 4.0f * font.digitCellWidth());
        EXPECT_FLOAT_EQ(font.stringWidth("Ch 1"), font.stringWidth("Ch 8"));
        // Text without digits keeps its natural width.
        EXPECT_FLOAT_EQ(font.stringWidth("Ch "), font.font().getStringWidthFloat("Ch "));

        juce::GlyphArrangement ones;
        juce::GlyphArrangement zeros;
        font.addLine(ones, "x11", 5.0f, 20.0f);
        font.addLine(zeros, "x00", 5.0f, 20.0f);
        ASSERT_EQ(ones.getNumGlyphs(), 3);
        EXPECT_FLOAT_EQ(ones.getGlyph(0).getLeft(), 5.0f);
        // A narrow digit sits in the middle of its cell.
        const float cellStart = 5.0f + font.font().getStringWidthFloat("x");
        EXPECT_GT(ones.getGlyph(1).getLeft(), cellStart);
        // The glyph's middle must match the middle of its cell, half a cell width after the end of
        // the x.
        EXPECT_FLOAT_EQ((ones.getGlyph(1).getLeft() + ones.getGlyph(1).getRight()) / 2.0f,
                        cellStart + font.digitCellWidth() / 2.0f);
        // Neighbouring digits start exactly one cell apart, the narrow 1 just like the 0 below.
        EXPECT_FLOAT_EQ(ones.getGlyph(2).getLeft() - ones.getGlyph(1).getLeft(), font.digitCellWidth());
        EXPECT_FLOAT_EQ(zeros.getGlyph(2).getLeft() - zeros.getGlyph(1).getLeft(), font.digitCellWidth());
    }
}

} // namespace
} // namespace torvane

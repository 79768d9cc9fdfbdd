/*
 * Renders the gallery's entries to image files and a typography specimen to an in-memory image,
 * then judges both by their pixels. The first test reads each written file back from disk, so
 * encoding and decoding are covered along with painting. No reference pictures are compared: the
 * checks are on size, colour variation and brightness.
 */
#include <set>

#include "tests/support/JuceGuiTest.h"
#include "tools/view_gallery/ComponentSnapshot.h"
#include "tools/view_gallery/TypographySpecimen.h"
#include "tools/view_gallery/ViewGallery.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using ViewGallery = testing::JuceGuiTest;

// Whether anything is drawn on the image: a view that paints nothing, or one colour all over, is blank.
bool hasMoreThanOneColour(const juce::Image& image) {
    const auto first = image.getPixelAt(0, 0);
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (image.getPixelAt(x, y) != first) return true;
        }
    }
    return false;
}

TEST_F(ViewGallery, EveryEntryRendersToAPNG) {
    std::set<std::string> names;
    for (const auto& entry : galleryEntries()) {
        EXPECT_TRUE(names.insert(entry.name).second) << "two entries named " << entry.name;
    }

    const juce::TemporaryFile folder;
    const auto written = writeGallery(folder.getFile(), 1.0f);
    // A repeated name enters the set once, so this expects one file per distinct name.
    ASSERT_EQ(written.size(), names.size());
    for (const auto& file : written) {
        SCOPED_TRACE(file.getFullPathName().toStdString());
        const juce::Image image = juce::ImageFileFormat::loadFrom(file);
        // Stops before the pixel scan, which needs a decoded image to read from.
        ASSERT_TRUE(image.isValid());
        EXPECT_GT(image.getWidth(), 0);
        EXPECT_TRUE(hasMoreThanOneColour(image)) << "a blank image";
    }
    folder.getFile().deleteRecursively();
}

TEST_F(ViewGallery, TypographySpecimenDrawsTextOnTheWindowBackground) {
    TypographySpecimen specimen;
    const juce::Image image = renderSnapshot(specimen, 2.0f);
    ASSERT_EQ(image.getWidth(), specimen.getWidth() * 2);
    ASSERT_EQ(image.getHeight(), specimen.getHeight() * 2);

    // Alpha is forced to opaque so that only the colour channels decide.
    EXPECT_EQ(image.getPixelAt(1, 1).withAlpha(1.0f), MIDIPalette::dark035());
    int bright = 0;
    // Steps of 2 sample a quarter of the pixels: 500 bright samples stand for about 2000 pixels.
    for (int y = 0; y < image.getHeight(); y += 2) {
        for (int x = 0; x < image.getWidth(); x += 2) {
            bright += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 500);
}

} // namespace
} // namespace torvane

/*
 * Turns a component into an image and saves images as PNG files, reporting failure by return
 * value.
 */
#include "tools/view_gallery/ComponentSnapshot.h"

namespace torvane {

juce::Image renderSnapshot(juce::Component& component, float scale) {
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

bool writePNG(const juce::Image& image, const juce::File& file) {
    if (!image.isValid() || !file.getParentDirectory().createDirectory()) {
        return false;
    }
    // A JUCE file stream opens an existing file at its end, so the old bytes would stay in front
    // of the new image.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    if (!stream.openedOk()) {
        return false;
    }
    juce::PNGImageFormat png;
    if (!png.writeImageToStream(image, stream)) {
        return false;
    }
    stream.flush();
    return stream.getStatus().wasOk();
}

} // namespace torvane

// view_gallery: writes a PNG of every view fixture state, for looking at views without running
// the application.  Usage: view_gallery [output folder] [--scale N]
#include <iostream>

#include "tools/view_gallery/BareDisplay.h"
#include "tools/view_gallery/ViewGallery.h"

int main(int argc, char* argv[]) {
    juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("gallery");
    float scale = 1.0f;
    for (int i = 1; i < argc; ++i) {
        const juce::String argument(argv[i]);
        if (argument == "--scale" && i + 1 < argc) {
            // Text that is not a number reads as 0 and so becomes 0.5; 10 becomes 4. The increment
            // also steps over the value, so it is not taken as the folder.
            scale = juce::jlimit(0.5f, 4.0f, juce::String(argv[++i]).getFloatValue());
        } else {
            folder = juce::File::getCurrentWorkingDirectory().getChildFile(argument);
        }
    }

    torvane::internWindowManagerAtoms();
    // Must stay alive until the gallery is written, since JUCE components need its message
    // manager.
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto expected = torvane::galleryEntries().size();
    const auto written = torvane::writeGallery(folder, scale);
    for (const auto& file : written) {
        std::cout << file.getFullPathName() << "\n";
    }
    // writeGallery adds at most one file per entry, so the unsigned difference below cannot wrap.
    if (written.size() != expected) {
        std::cerr << "view_gallery: " << expected - written.size() << " of " << expected
                  << " images could not be written to " << folder.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// One fixture state of a view: a component in a known state at its fixture size.
struct GalleryEntry {
    std::string name;  // the PNG's base name
    std::function<std::unique_ptr<juce::Component>()> make;
};

// Every fixture state the gallery shows, in a stable order.
std::vector<GalleryEntry> galleryEntries();

// Writes <folder>/<name>.png for every entry and returns the files written; an entry that cannot
// be written is left out.
std::vector<juce::File> writeGallery(const juce::File& folder, float scale);

} // namespace torvane

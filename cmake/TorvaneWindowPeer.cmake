# JUCE's X11 window peer, with its clearing left to windows that need it.
#
# Before each repaint JUCE's X11 peer clears every repainted rectangle of its picture to transparent
# black (where the display takes pictures with alpha), then paints the window's components over it.
# A window whose component is opaque paints every pixel of those rectangles over what was there,
# opaquely first: the clear is a whole pass over the repainted area that nothing shows. Here the
# peer leaves the clear out for a window whose component is opaque and says so with the property
# `repaintsWithoutClearing` (the plugins' LV2 and VST3 editor windows); every other window is
# cleared as before. The application, the tools and the tests compile the copy of juce_gui_basics;
# everything else in it is JUCE's own.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneJucePatch.cmake)

set(_torvane_gui_module "${JUCE_MODULES_DIR}/juce_gui_basics")
set(_patched_gui_module "${TORVANE_PATCHED_JUCE_MODULES}/juce_gui_basics")

file(REMOVE_RECURSE "${_patched_gui_module}")
file(COPY "${_torvane_gui_module}" DESTINATION "${TORVANE_PATCHED_JUCE_MODULES}")

set(_clearing [=[                if (XWindowSystem::getInstance()->canUseARGBImages())
                    for (auto& i : originalRepaintRegion)
                        image.clear (i - totalArea.getPosition());]=])
set(_clearing_where_needed [=[                // An opaque window that asks for it paints over every pixel of its repaint: no clear.
                const auto& windowComponent = peer.getComponent();
                const bool paintsEveryPixel = windowComponent.isOpaque()
                                               && windowComponent.getProperties().contains ("repaintsWithoutClearing");

                if (XWindowSystem::getInstance()->canUseARGBImages() && ! paintsEveryPixel)
                    for (auto& i : originalRepaintRegion)
                        image.clear (i - totalArea.getPosition());]=])
_torvane_patch_file("${_patched_gui_module}/native/juce_linux_Windowing.cpp" _clearing _clearing_where_needed)

get_target_property(_gui_sources juce_gui_basics INTERFACE_SOURCES)
list(TRANSFORM _gui_sources REPLACE "^${_torvane_gui_module}/" "${_patched_gui_module}/")
set_property(TARGET juce_gui_basics PROPERTY INTERFACE_SOURCES "${_gui_sources}")

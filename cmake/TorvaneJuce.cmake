# JUCE from the system package (juce-modules-source), used through its CMake package.
find_package(JUCE CONFIG REQUIRED)

# Definitions every JUCE target of the project shares.
set(TORVANE_JUCE_DEFINITIONS
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1)

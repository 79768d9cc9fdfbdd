# JUCE from the system package (juce-modules-source), used through its CMake package.
find_package(JUCE CONFIG REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneWindowPeer.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneTimerThread.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneRunLoop.cmake)

# Definitions every JUCE target of the project shares.
set(TORVANE_JUCE_DEFINITIONS
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1)

# torvane_juce_api: JUCE's headers and the shared definitions, without any JUCE code. Libraries that
# both the application and the plugins link (ui/) compile against this only; whoever links them
# supplies JUCE's code: torvane_juce in the application, the tools and the tests, the plugin
# targets' own JUCE code in the plugins. JUCE's headers are system headers here, so our warning
# set does not apply to them.
add_library(torvane_juce_api INTERFACE)
target_include_directories(torvane_juce_api SYSTEM INTERFACE ${JUCE_MODULES_DIR})
target_compile_definitions(torvane_juce_api INTERFACE
  ${TORVANE_JUCE_DEFINITIONS}
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)

# Debian's JUCE leaves out the image and compression libraries it would otherwise bundle; every
# target that compiles juce_graphics links them from the system.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
add_library(torvane_juce_system_libs INTERFACE)
target_link_libraries(torvane_juce_system_libs INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)

# torvane_juce: the JUCE modules the application, the tools and every JUCE test binary need,
# compiled once into one static library (JUCE would otherwise compile them inside every target
# that links them). The plugin targets build their own (audiounit/plugins).
set(TORVANE_JUCE_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics)
add_library(torvane_juce STATIC)
foreach(_module IN LISTS TORVANE_JUCE_MODULES)
  target_link_libraries(torvane_juce PRIVATE juce::${_module})
endforeach()
target_link_libraries(torvane_juce PUBLIC torvane_juce_api PRIVATE torvane_juce_system_libs)
# The module targets' usage requirements (JUCE_MODULE_AVAILABLE_* and the like) are passed on,
# their sources are not.
target_compile_definitions(torvane_juce INTERFACE
  $<TARGET_PROPERTY:torvane_juce,COMPILE_DEFINITIONS>)
set_target_properties(torvane_juce PROPERTIES
  VISIBILITY_INLINES_HIDDEN TRUE
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden)
